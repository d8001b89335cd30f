// The terminal back end's own costs: how fast the key decoder turns terminal bytes into
// events, and what the renderer sends for typical frames (bytes, beside the frame's limit
// from bench/frame_limit.hpp, and the time it takes to choose them).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/frame_limit.hpp"
#include "tests/platform/ansi/terminal_model.hpp"
#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/renderer.hpp"

namespace {

using torvane::platform::KeyDecoder;
using torvane::platform::Renderer;
using torvane::platform::TextPointer;
using torvane::platform::Video;

// What a user's session sends: keys with and without modifiers, mouse reports, text.
std::string typicalInput() {
  std::string s;
  for (int i = 0; i < 64; ++i) {
    s += "\x1b[1;5C\x1b[A\x1bOP\x1b[24;5~\x1bx\x7f\r\t";
    // The literal is split because a hex escape takes every hex digit that follows: joined, the
    // "e" would become part of \x9f.
    s += "Hallo Welt, gr\xc3\xbc\xc3\x9f"
         "e ";
    // Mouse reports in SGR form: a press, a drag one column to the right, and the release, marked
    // by the final small m.
    s += "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m";
  }
  return s;
}

void decoderThroughput(benchmark::State& state) {
  const std::string input = typicalInput();
  // One decoder serves all iterations, as in a session. next() is called until it has no event
  // left, so each iteration pays for decoding its whole input.
  KeyDecoder decoder;
  std::size_t events = 0;
  for (auto _ : state) {
    decoder.feed(input);
    while (auto e = decoder.next()) {
      benchmark::DoNotOptimize(e);
      ++events;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["events/s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(decoderThroughput);

void decoderPaste(benchmark::State& state) {
  // Bracketed paste: the terminal puts 200~ before pasted text and 201~ after it, so the 200 lines
  // reach the decoder as one paste and not as typed keys.
  std::string paste = "\x1b[200~";
  for (int i = 0; i < 200; ++i) paste += "Ein Absatz mit Umlauten: \xc3\xa4\xc3\xb6\xc3\xbc.\r\n";
  paste += "\x1b[201~";
  KeyDecoder decoder;
  for (auto _ : state) {
    decoder.feed(paste);
    while (auto e = decoder.next()) benchmark::DoNotOptimize(e);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}
BENCHMARK(decoderPaste);

using Cells = std::vector<std::uint8_t>;
constexpr int kRowBytes = Video::kRowBytes;

// Each cell is two bytes, the character and then its attribute. Inside the box the letter follows
// the column, so neighbouring cells differ: column 40 gives 40 % 26 = 14, an "o". Outside it all
// cells are alike.
Cells screen() {
  // A typical dialog screen: blue background, a framed box, text.
  Cells cells(Video::kRows * kRowBytes);
  for (int r = 0; r < Video::kRows; ++r) {
    for (int c = 0; c < Video::kColumns; ++c) {
      const bool box = r >= 5 && r <= 15 && c >= 10 && c <= 60;
      cells[r * kRowBytes + 2 * c] =
          static_cast<std::uint8_t>(box ? (r == 5 ? 0xC4 : 'a' + c % 26) : 0xB1);
      cells[r * kRowBytes + 2 * c + 1] = box ? 0x70 : 0x17;
    }
  }
  return cells;
}

Cells blank() {
  Cells cells(Video::kRows * kRowBytes);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  return cells;
}

// A screen of text lines, each its own.
Cells lines(int first) {
  // Starting from blank cells leaves the rest of each row as spaces in the same attribute as the
  // text.
  Cells cells = blank();
  for (int r = 0; r < Video::kRows; ++r) {
    const std::string text = " line " + std::to_string(first + r) + ": the quick brown fox";
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[r * kRowBytes + 2 * i] = static_cast<std::uint8_t>(text[i]);
  }
  return cells;
}

Cells everyOtherCell() {
  Cells cells = screen();
  // A step of 4 bytes is two cells, so every second character is replaced and all attributes stay.
  // Box cells that already hold an "o", as in column 40, do not change.
  for (std::size_t i = 0; i < cells.size(); i += 4) cells[i] = 'o';
  return cells;
}

// The renderer going from frame `from` to frame `to`, over and over: the bytes of the
// frame, its limit and their ratio as counters.
void rendererFrame(benchmark::State& state, const Cells& from, const Cells& to,
                   std::optional<TextPointer> pointerFrom = {},
                   std::optional<TextPointer> pointerTo = {}) {
  Video video;
  video.cursorVisible = false;
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Each round needs a renderer that has drawn `from` and nothing else, or the second round
    // would start from `to`. Building it and drawing `from` are not timed, and `out` is cleared
    // again so that `bytes` counts the second frame alone.
    state.PauseTiming();
    Renderer renderer;
    out.clear();
    renderer.frame(video, from, pointerFrom, Video::kColumns, Video::kRows, out);
    out.clear();
    state.ResumeTiming();
    renderer.frame(video, to, pointerTo, Video::kColumns, Video::kRows, out);
    bytes = out.size();
  }
  // The limit is worked out once, outside the timed loop. The model gets both frames in order,
  // because the bytes of the second make sense only on a terminal that already shows the first.
  torvane::testing::TerminalModel model(Video::kColumns, Video::kRows);
  Renderer renderer;
  std::string all;
  renderer.frame(video, from, pointerFrom, Video::kColumns, Video::kRows, all);
  renderer.frame(video, to, pointerTo, Video::kColumns, Video::kRows, all);
  model.feed(all);
  const auto limit = torvane::bench::frameLimit(model, Video::kRows);
  state.counters["bytes/frame"] = static_cast<double>(bytes);
  state.counters["limit"] = static_cast<double>(limit);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(limit);
}

void rendererOneCell(benchmark::State& state) {
  Cells changed = screen();
  // Row 10, column 40 lies inside the box and holds an "o" (0x6F); flipping the lowest bit makes
  // it an "n" (0x6E). The attribute byte after it is untouched.
  changed[10 * kRowBytes + 40 * 2] ^= 1;  // one character changes
  rendererFrame(state, screen(), changed);
}
BENCHMARK(rendererOneCell);

void rendererFullScreen(benchmark::State& state) {
  Video video;
  const Cells cells = screen();
  Renderer renderer;
  std::string out;
  for (auto _ : state) {
    // The cells are the same in every round, so the renderer has to forget what it drew before;
    // otherwise later rounds would not measure a full redraw. Here one renderer is kept, and
    // invalidate() is part of the measured time.
    renderer.invalidate();
    out.clear();
    renderer.frame(video, cells, std::nullopt, Video::kColumns, Video::kRows, out);
  }
  state.counters["bytes/frame"] = static_cast<double>(out.size());
}
BENCHMARK(rendererFullScreen);

// Every cell changes in both character and attribute, since screen() has no spaces and does not
// use 0x07.
void rendererClearScreen(benchmark::State& state) { rendererFrame(state, screen(), blank()); }
BENCHMARK(rendererClearScreen);

// Row r of lines(2) equals row r + 1 of lines(1), so a scroll by one row leaves only the last row
// to write.
void rendererOneRowScroll(benchmark::State& state) { rendererFrame(state, lines(1), lines(2)); }
BENCHMARK(rendererOneRowScroll);

void rendererEveryOtherCell(benchmark::State& state) {
  // Changed cells with unchanged ones between them make the renderer weigh moving the cursor
  // against sending the cell in the gap again.
  rendererFrame(state, screen(), everyOtherCell());
}
BENCHMARK(rendererEveryOtherCell);

void rendererPointerMove(benchmark::State& state) {
  // Both frames hold the same cells, so the pointer's move from 40 to 41 is the only difference to
  // send.
  rendererFrame(state, screen(), screen(), TextPointer{12, 40}, TextPointer{12, 41});
}
BENCHMARK(rendererPointerMove);

}  // namespace

BENCHMARK_MAIN();
