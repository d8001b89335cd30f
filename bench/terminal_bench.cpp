// The terminal back end's own costs: how fast the key decoder turns terminal bytes into
// events, and how many bytes the renderer writes for a one-cell change and for a whole
// screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "torvane/platform/terminal/key_decoder.hpp"
#include "torvane/platform/terminal/renderer.hpp"

namespace {

using torvane::platform::KeyDecoder;
using torvane::platform::Renderer;
using torvane::platform::Video;

// What a user's session sends: keys with and without modifiers, mouse reports, text.
std::string typicalInput() {
  std::string s;
  for (int i = 0; i < 64; ++i) {
    s += "\x1b[1;5C\x1b[A\x1bOP\x1b[24;5~\x1bx\x7f\r\t";
    s += "Hallo Welt, gr\xc3\xbc\xc3\x9f"
         "e ";
    s += "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m";
  }
  return s;
}

void decoderThroughput(benchmark::State& state) {
  const std::string input = typicalInput();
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

std::vector<std::uint8_t> screen() {
  // A typical dialog screen: blue background, a framed box, text.
  std::vector<std::uint8_t> cells(25 * 160);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const bool box = r >= 5 && r <= 15 && c >= 10 && c <= 60;
      cells[r * 160 + 2 * c] =
          static_cast<std::uint8_t>(box ? (r == 5 ? 0xC4 : 'a' + c % 26) : 0xB1);
      cells[r * 160 + 2 * c + 1] = box ? 0x70 : 0x17;
    }
  }
  return cells;
}

void rendererOneCell(benchmark::State& state) {
  Renderer renderer;
  Video video;
  video.cursorVisible = false;
  auto cells = screen();
  std::string out;
  renderer.frame(video, cells, std::nullopt, 80, 25, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    cells[10 * 160 + 40 * 2] ^= 1;  // one character changes
    out.clear();
    renderer.frame(video, cells, std::nullopt, 80, 25, out);
    bytes = out.size();
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes);
}
BENCHMARK(rendererOneCell);

void rendererFullScreen(benchmark::State& state) {
  Renderer renderer;
  Video video;
  auto cells = screen();
  std::string out;
  for (auto _ : state) {
    renderer.invalidate();
    out.clear();
    renderer.frame(video, cells, std::nullopt, 80, 25, out);
  }
  state.counters["bytes/frame"] = static_cast<double>(out.size());
}
BENCHMARK(rendererFullScreen);

}  // namespace

BENCHMARK_MAIN();
