// Whole-program measurements on a pseudo-terminal, beside reference programs measured in
// the same run: idle CPU and wake-ups (also with the mouse pointer drawn), bytes per typed
// character and per Backspace, start-up time, key latency, key to echo in an input field
// beside whiptail's and dialog's input boxes (with the programs on one CPU and as the
// scheduler places them), peak memory, the exit, the time a patch takes
// on a small and on a huge sparse file, and a table of frames: the bytes each screen of
// torvane, of the gallery and of a few console screens costs, beside its limit
// (bench/frame_limit.hpp) read from a terminal model fed with the same bytes.
//
// usage: torvane-program-bench BUILD_DIR [IDLE_SECONDS]
//        torvane-program-bench BUILD_DIR echo     (key to echo alone)
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_limit.hpp"
#include "bench/pty_session.hpp"
#include "tests/platform/ansi/terminal_model.hpp"

using namespace torvane::bench;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

double ms(Clock::duration d) { return duration<double, std::milli>(d).count(); }

struct Idle {
  double cpuPercent;
  double wakeupsPerSecond;
};

Idle measureIdle(PtySession& s, double seconds) {
  s.drain(200ms);
  const double cpu0 = s.cpuSeconds();
  const long cs0 = s.contextSwitches();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(duration<double>(seconds));
  const double wall = duration<double>(Clock::now() - t0).count();
  return {100.0 * (s.cpuSeconds() - cpu0) / wall,
          static_cast<double>(s.contextSwitches() - cs0) / wall};
}

// Bytes the program writes in answer to `key`, until it has been quiet for 100 ms.
std::size_t bytesFor(PtySession& s, const std::string& key) {
  s.drain(50ms);
  s.send(key);
  return s.drain(100ms).size();
}

void printIdle(const char* what, const Idle& i) {
  std::printf("| %-44s | %7.2f %% CPU, %5.1f wake-ups/s |\n", what, i.cpuPercent,
              i.wakeupsPerSecond);
}

bool exists(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A program on a pty whose output also feeds a terminal model, so that the screen each
// frame leaves can be read back.
class Watched {
 public:
  Watched(const std::vector<std::string>& argv, int cols, int rows)
      : session(argv, cols, rows), model(cols, rows) {}

  // Sends `keys`, waits for `needle` (when given) and then for `quiet` without output;
  // returns what came in answer.
  std::string step(const std::string& keys, const std::string& needle = {},
                   std::chrono::milliseconds quiet = 150ms) {
    session.drain(30ms);
    catchUp();
    const std::size_t mark = session.mark();
    session.send(keys);
    if (!needle.empty() && !session.waitFor(needle, 3000ms)) {
      std::fprintf(stderr, "no '%s' after keys %zu bytes long\n", needle.c_str(), keys.size());
    }
    session.drain(quiet);
    catchUp();
    return session.output().substr(mark);
  }
  void catchUp() {
    model.feed(std::string_view(session.output()).substr(fed_));
    fed_ = session.output().size();
  }

  PtySession session;
  torvane::testing::TerminalModel model;

 private:
  std::size_t fed_ = 0;
};

struct FrameRow {
  std::string screen;
  std::size_t bytes, limit;
  std::string note;
};

// The enter sequences of the terminal back end, written once before the first frame.
std::size_t modeSetupBytes(const std::string& output) {
  const std::string last = "\x1b[?2004h";
  const auto at = output.find(last);
  return at == std::string::npos ? 0 : at + last.size();
}

void reference(const char* name, std::vector<std::string> argv, double idleSeconds) {
  if (!exists(name)) {
    std::printf("| %-44s | not installed |\n", name);
    return;
  }
  PtySession s(argv);
  s.drain(500ms);
  printIdle((std::string(name) + ": idle in its input box").c_str(), measureIdle(s, idleSeconds));
  std::vector<std::size_t> typed;
  for (int i = 0; i < 10; ++i) typed.push_back(bytesFor(s, "a"));
  std::sort(typed.begin(), typed.end());
  const std::size_t bs = bytesFor(s, "\x7f");
  std::printf("| %-44s | median %zu, max %zu; Backspace %zu |\n",
              (std::string(name) + ": bytes per typed character").c_str(), typed[5], typed[9], bs);
}

FrameRow row(const std::string& screen, const std::string& bytes, const Watched& w, int rows = 25,
             std::string note = {}) {
  return {screen, bytes.size(), frameLimit(w.model, rows), std::move(note)};
}

void torvaneFrames(const std::string& torvane, std::vector<FrameRow>& table) {
  Watched t({torvane}, 80, 25);
  t.session.waitFor("Select:", 2000ms);
  t.session.drain(150ms);
  t.catchUp();
  const std::string first = t.session.output();
  const std::size_t setup = modeSetupBytes(first);
  table.push_back(row("torvane: main menu (first frame)", first.substr(setup), t, 25,
                      "after " + std::to_string(setup) + " bytes of terminal modes"));
  table.push_back(row("torvane: description", t.step("1\r", "And now press"), t));
  table.push_back(row("torvane: main menu again", t.step(" ", "Select:"), t));
  table.push_back(row("torvane: path screen", t.step("3\r", "Enter full path"), t));
  table.push_back(row("torvane: a typed character", t.step("a"), t));
}

void screenFrames(const std::string& app, std::vector<FrameRow>& table) {
  Watched a({app}, 80, 25);
  a.session.waitFor("A window", 2000ms);
  a.session.drain(150ms);
  a.catchUp();
  table.push_back(row("console: after clearScreen (from a desktop)", a.step("c"), a));
  table.push_back(row("console: 24 lines of text", a.step("f"), a));
  table.push_back(row("console: one-row scroll of the whole screen", a.step("n"), a));
  table.push_back(row("console: one-row scroll of rows 3-22 (10h)", a.step("b"), a));
  a.step("q");
}

// Every gallery screen, at 80x43 so that the 43-line desktops show; the menu as it comes
// back after each screen is counted once, at its costliest. A small folder of `dir` is
// drive D: and an empty image file the disk in A:.
void galleryFrames(const std::string& gallery, const std::filesystem::path& dir,
                   std::vector<FrameRow>& table) {
  const auto drive = dir / "drive";
  std::filesystem::create_directories(drive / "Spiele" / "Alt");
  std::filesystem::create_directories(drive / "Texte");
  std::ofstream(drive / "Texte" / "brief.txt") << "Hallo\n";
  const auto image = dir / "a.img";
  std::ofstream{image};
  Watched g({gallery, "--drive", "D:=" + drive.string(), "--floppy-a", image.string()}, 80, 43);
  g.session.waitFor("Torvane toolkit gallery", 2000ms);
  g.session.drain(150ms);
  g.catchUp();
  table.push_back(row("gallery: menu (first frame)",
                      g.session.output().substr(modeSetupBytes(g.session.output())), g));
  struct Step {
    const char* keys;
    const char* what;  // empty: a step that leaves the screen
    int rows = 25;
  };
  const Step steps[] = {
      {"1", "1 boxes and fill"},        {"\x1b", ""},
      {"2", "2 scrolling"},             {"\x1b[A", "2 scrolling: a rectangle up one row"},
      {"\x1b", ""},                     {"3", "3 window frames"},
      {"\r", ""},                       {"4", "4 banner"},
      {"b", "4 banner: the next one"},  {"\x1b", ""},
      {"5", "5 character table"},       {"x", ""},
      {"6", "6 desktop 1"},             {" ", "6 desktop 2"},
      {" ", "6 desktop 3 (43 lines)", 43}, {" ", "6 desktop 4 (43 lines)", 43},
      {" ", ""},                        {"7", "7 mouse"},
      {"\x1b", ""},                     {"8", "8 shift flags and Alt keys"},
      {"\x1b", ""},                     {"9", "9 print screen"},
      {"\x1b", ""},                     {"a", "A message box screen"},
      {"1", "A a message box opens"},   {"\r", "A the message box closes"},
      {"\x1b", ""},                     {"b", "B selection list"},
      {"a", ""},                        {"\x1b", ""},
      {"c", "C buttons"},               {"\x1b", ""},
      {"d", "D form"},                  {"\x1b", ""},
      {"e", "E error texts"},           {"a", ""},
      {"f", "F directory tree"},        {"\x7f" "D\r", "F the tree of D: in a list"},
      {"a", ""},                        {"\x1b", ""},
      {"g", "G pick a file"},           {"\x1b", ""},
      {"h", "H directory scan"},        {"\r", "H the scan's table"},
      {"\x1b", ""},                     {"i", "I number conversion"},
      {"\r", "I a number converted"},   {"\x1b", ""},
      {"j", "J floppy drives"},         {"\x1b", ""},
      {"k", "K disk check"},            {"\x1b", ""},
      {"l", "L format dialog"},         {"\x1b", "L the question before leaving"},
      {"\r", "L dir of A: after the dialog"}, {"\x1b", ""},
  };
  FrameRow menuAgain{"gallery: menu again (costliest return)", 0, 1, {}};
  for (const Step& step : steps) {
    const std::string bytes = g.step(step.keys, {}, 250ms);
    if (*step.what != '\0') {
      table.push_back(row(std::string("gallery: ") + step.what, bytes, g, step.rows));
    } else if (g.model.text(0).find("Torvane toolkit gallery") != std::string::npos) {
      const FrameRow back = row("", bytes, g);
      if (back.bytes * menuAgain.limit >= menuAgain.bytes * back.limit) {
        menuAgain.bytes = back.bytes;
        menuAgain.limit = back.limit;
      }
    }
  }
  table.push_back(menuAgain);
}

struct PointerFigures {
  std::vector<FrameRow> moves;
  Idle keysIdle{}, galleryIdle{};
};

// torvane-keys shows the pointer; a key moves its log down a row (a band scroll).
void keysFrames(const std::string& keys, const std::string& gallery, double idleSeconds,
                std::vector<FrameRow>& table, PointerFigures& pointer) {
  Watched k({keys}, 80, 25);
  k.session.waitFor("torvane-keys", 2000ms);
  k.session.drain(150ms);
  for (const char* key : {"a", "b", "c", "d", "e"}) k.step(key);  // the log fills up
  table.push_back(row("torvane-keys: a key, the log moves down a row", k.step("f"), k));
  pointer.moves.push_back(row("pointer appears (first report)", k.step("\x1b[<35;40;12M"), k));
  pointer.moves.push_back(row("pointer moves one cell right", k.step("\x1b[<35;41;12M"), k));
  pointer.moves.push_back(row("pointer moves one cell down", k.step("\x1b[<35;41;13M"), k));
  pointer.moves.push_back(row("pointer jumps across the screen", k.step("\x1b[<35;75;3M"), k));
  pointer.keysIdle = measureIdle(k.session, idleSeconds);

  Watched g({gallery}, 80, 25);
  g.session.waitFor("Torvane toolkit gallery", 2000ms);
  g.step("\x1b[<35;40;12M");
  pointer.galleryIdle = measureIdle(g.session, idleSeconds);
}

// Key to echo in an input field: a key in, the first byte of its echo out, after the
// program has been quiet for 30 ms.
struct EchoProgram {
  std::string name;
  std::vector<std::string> argv;
  std::string keysToField;  // what leads from the start to the field
  std::string fieldShown;   // what the output holds once the field waits for keys
};

// Where the echo is measured: the bench on one CPU and every program on another, the same
// for all of them. Left to the scheduler, a program stays on the CPU where it happened to
// start, and the one started second tends to share the bench's CPU, where its key wakes it
// without an interrupt to another CPU: that halves its time, whichever program it is
// (started first, torvane came out at 1.46x whiptail's median; started second, at 0.91x).
// -1: wherever the scheduler puts it.
struct Placement {
  int bench = -1, programs = -1;
};

// The last two CPUs the bench may use; none when it has only one.
Placement oneCpuEach() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return {};
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  }
  return {cpus[cpus.size() - 2], cpus.back()};
}

// Keeps the bench on one CPU for its lifetime.
class BenchPinned {
 public:
  explicit BenchPinned(int cpu) {
    if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    pinned_ = pinToCpu(cpu);
  }
  ~BenchPinned() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
  }
  BenchPinned(const BenchPinned&) = delete;
  BenchPinned& operator=(const BenchPinned&) = delete;

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
};

// Starts `p` on a pty of its own (on `cpu`, if 0 or more) and waits until its field takes
// keys.
std::unique_ptr<PtySession> openField(const EchoProgram& p, int cpu) {
  auto s = std::make_unique<PtySession>(p.argv, 80, 25, "xterm-256color", true, cpu);
  if (!p.keysToField.empty()) {
    s->waitFor("Select:", 3000ms);
    s->drain(100ms);
    s->send(p.keysToField);
  }
  if (!s->waitFor(p.fieldShown, 3000ms)) {
    std::fprintf(stderr, "%s: no '%s'\n", p.name.c_str(), p.fieldShown.c_str());
  }
  s->drain(300ms);
  return s;
}

// The time from writing `key` to the pty until the program's first byte can be read; the
// bytes themselves are left for the next drain.
double echoTime(PtySession& s, char key) {
  s.drain(30ms);
  const auto t0 = Clock::now();
  s.send(std::string(1, key));
  pollfd answer{s.masterFd(), POLLIN, 0};
  if (poll(&answer, 1, 2000) <= 0) return 2000.0;
  return ms(Clock::now() - t0);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct EchoFigures {
  std::string name;
  std::vector<double> runMedians, all;
};

// torvane's path field beside the input boxes of the peers that are installed, on the
// same kind of pty and placed as `where` says: three runs of 16 keys, each program started
// anew per run. The programs take turns key by key, so that a busy moment of the machine
// falls on all of them alike. Fills in one entry per program measured, torvane's first;
// `how` follows the names in the table.
void keyToEcho(const std::string& torvane, const Placement& where, const std::string& how,
               std::vector<EchoFigures>& figures) {
  const BenchPinned pinned(where.bench);
  const std::vector<EchoProgram> programs = {
      {"torvane", {torvane}, "3\r", "Enter full path"},
      {"whiptail", {"whiptail", "--inputbox", "Path", "8", "60"}, "", "Path"},
      {"dialog", {"dialog", "--inputbox", "Path", "8", "60"}, "", "Path"},
  };
  std::vector<const EchoProgram*> present;
  for (const auto& p : programs) {
    if (p.name == "torvane" || exists(p.name.c_str())) {
      present.push_back(&p);
      figures.push_back({p.name, {}, {}});
    } else {
      std::printf("| %-44s | not installed |\n", (p.name + ": key to echo").c_str());
    }
  }
  for (int run = 0; run < 3; ++run) {
    std::vector<std::unique_ptr<PtySession>> sessions;
    for (const auto* p : present) sessions.push_back(openField(*p, where.programs));
    std::vector<std::vector<double>> times(present.size());
    for (int k = 0; k < 16; ++k) {
      // Each key starts the round at another program, so that none is always the one
      // measured right after the bench's own wait.
      for (std::size_t j = 0; j < present.size(); ++j) {
        const std::size_t i = (j + static_cast<std::size_t>(k)) % present.size();
        times[i].push_back(echoTime(*sessions[i], static_cast<char>('a' + k)));
      }
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
      figures[i].runMedians.push_back(median(times[i]));
      figures[i].all.insert(figures[i].all.end(), times[i].begin(), times[i].end());
    }
  }
  for (const auto& f : figures) {
    std::string runs;
    for (const double m : f.runMedians) {
      char figure[32];
      std::snprintf(figure, sizeof figure, runs.empty() ? "%.3f" : ", %.3f", m);
      runs += figure;
    }
    std::printf("| %-44s | median %.3f ms, max %.3f ms (run medians %s) |\n",
                (f.name + ": key to echo" + how).c_str(), median(f.all),
                *std::max_element(f.all.begin(), f.all.end()), runs.c_str());
  }
}

// The ratio of torvane's median to whiptail's and the target's verdict.
// Key to echo measured twice: with the bench and the programs on one CPU each, the figure
// the target is checked on, and then as the scheduler places them (when the bench has two
// CPUs to place them on).
struct EchoResults {
  std::vector<EchoFigures> placed, scheduled;
};

EchoResults measureEcho(const std::string& torvane) {
  EchoResults r;
  const Placement where = oneCpuEach();
  if (where.bench < 0) {
    keyToEcho(torvane, where, ", 16 keys x 3 runs", r.placed);
    return r;
  }
  keyToEcho(torvane, where, ", 16 x 3, one CPU each", r.placed);
  keyToEcho(torvane, {}, ", 16 x 3, as scheduled", r.scheduled);
  return r;
}

// torvane's median over whiptail's, when whiptail was measured.
std::optional<double> whiptailRatio(const std::vector<EchoFigures>& echo) {
  const auto whiptail = std::find_if(echo.begin(), echo.end(),
                                     [](const EchoFigures& f) { return f.name == "whiptail"; });
  if (whiptail == echo.end()) return std::nullopt;
  return median(echo[0].all) / median(whiptail->all);
}

void printEchoRatio(const EchoResults& r) {
  const auto& echo = r.placed;
  const double max = *std::max_element(echo[0].all.begin(), echo[0].all.end());
  const auto ratio = whiptailRatio(echo);
  if (!ratio) {
    std::printf("target: key to echo max <= 1 ms (%.3f ms): %s; whiptail is missing, no ratio\n",
                max, max <= 1.0 ? "met" : "MISSED");
    return;
  }
  std::printf(
      "target: key to echo <= 1.0x whiptail's median (%.2fx) and max <= 1 ms (%.3f ms): "
      "%s\n",
      *ratio, max, *ratio <= 1.0 && max <= 1.0 ? "met" : "MISSED");
  if (const auto scheduled = r.scheduled.empty() ? std::nullopt : whiptailRatio(r.scheduled)) {
    std::printf("  (as the scheduler places them: %.2fx whiptail's median, max %.3f ms)\n",
                *scheduled,
                *std::max_element(r.scheduled[0].all.begin(), r.scheduled[0].all.end()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [IDLE_SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string build = argv[1];
  const std::string torvane = build + "/torvane";
  if (argc > 2 && std::string(argv[2]) == "echo") {
    std::printf("| measure | result |\n|---|---|\n");
    printEchoRatio(measureEcho(torvane));
    return 0;
  }
  const double idleSeconds = argc > 2 ? std::stod(argv[2]) : 10.0;
  const auto dir = std::filesystem::temp_directory_path() / ("torvane-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto small = (dir / "small.sav").string(), huge = (dir / "huge.sav").string();
  { std::ofstream(small, std::ios::binary) << std::string(1024, 'x'); }
  {
    const int fd = open(huge.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, off_t{4} << 30) != 0) return 1;
    close(fd);
  }

  std::printf("| measure | result |\n|---|---|\n");

  // Start-up, median of 21 starts each: a bare process start on the same kind of pty (sh
  // starts cat, cat answers the first line) beside torvane's start to its first full frame.
  std::vector<double> bare, start;
  std::string firstFrame;
  for (int i = 0; i < 21; ++i) {
    PtySession b({"sh", "-c", "exec cat"}, 80, 25, "xterm-256color", false);
    b.send("x\n");
    b.waitFor("x", 2000ms);
    bare.push_back(ms(b.lastByte() - b.started()));
    PtySession t({torvane});
    t.waitFor("Select:", 2000ms);
    t.drain(30ms);
    start.push_back(ms(t.lastByte() - t.started()));
    firstFrame = t.output();
  }
  std::sort(bare.begin(), bare.end());
  std::sort(start.begin(), start.end());
  std::printf("| %-44s | median %.2f ms (bare start: median %.2f ms) |\n",
              "torvane start to first full frame", start[10], bare[10]);
  // The cells need their characters (UTF-8) at least: 2000 of them, all one byte here.
  std::printf("| %-44s | %zu bytes for 2000 cells (%.2f per cell) |\n", "first frame",
              firstFrame.size(), static_cast<double>(firstFrame.size()) / 2000.0);

  PtySession s({torvane});
  const termios before = cookedTermios(true);
  s.waitFor("Select:", 2000ms);
  printIdle("torvane: idle at the main menu", measureIdle(s, idleSeconds));

  s.send("3\r");
  s.waitFor("Enter full path", 2000ms);
  printIdle("torvane: idle in the path field", measureIdle(s, idleSeconds));
  std::vector<std::size_t> typed;
  for (int i = 0; i < 10; ++i) typed.push_back(bytesFor(s, "a"));
  std::sort(typed.begin(), typed.end());
  const std::size_t bs = bytesFor(s, "\x7f");
  std::printf("| %-44s | median %zu, max %zu; Backspace at the end %zu |\n",
              "torvane: bytes per typed character", typed[5], typed[9], bs);

  // Key latency: a key in, the first byte of the answer out.
  std::vector<double> latencies;
  for (int i = 0; i < 200; ++i) {
    s.drain(5ms);
    const std::size_t mark = s.mark();
    const auto t0 = Clock::now();
    s.send(i % 2 == 0 ? "b" : "\x7f");
    while (s.mark() == mark) s.drain(1ms);
    latencies.push_back(ms(s.lastByte() - t0));
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("| %-44s | median %.3f ms, 99th percentile %.3f ms, worst %.3f ms |\n",
              "torvane: key latency", latencies[latencies.size() / 2],
              latencies[latencies.size() * 99 / 100], latencies.back());

  // Patch times: clear the field, type the path, Enter until the confirmation.
  auto patch = [&](const std::string& path) {
    s.send("\x1b");
    s.drain(100ms);
    s.send(path);
    s.drain(50ms);
    const auto t0 = Clock::now();
    s.send("\r");
    s.waitFor("Order will be delivered", 5000ms);
    const double t = ms(s.lastByte() - t0);
    s.send(" ");
    s.waitFor("Select:", 2000ms);
    s.send("3\r");
    s.waitFor("Enter full path", 2000ms);
    return t;
  };
  // A patch ends in a sync, whose time on a shared disk varies from one to the next: the
  // median of five of each, taken in turns.
  std::vector<double> small5, huge5;
  for (int i = 0; i < 5; ++i) {
    small5.push_back(patch(small));
    huge5.push_back(patch(huge));
  }
  std::sort(small5.begin(), small5.end());
  std::sort(huge5.begin(), huge5.end());
  std::printf("| %-44s | 1 KB: median %.2f ms, 4 GiB sparse: median %.2f ms (5 each) |\n",
              "torvane: Enter to confirmation of a patch", small5[2], huge5[2]);

  // The path field is offered until Enter: give it a missing path, then quit at the menu.
  s.send("\x1b");
  s.drain(100ms);
  s.send((dir / "none").string() + "\r");
  s.waitFor("Select:", 5000ms);
  s.send("9\r");
  rusage usage{};
  const int status = s.wait(usage);
  const termios after = s.masterTermios();
  const std::string tail = s.output().substr(s.output().size() > 200 ? s.output().size() - 200 : 0);
  const bool altLeft = tail.find("\x1b[?1049l") != std::string::npos;
  const bool modesSame = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                         after.c_oflag == before.c_oflag;
  std::printf("| %-44s | status %d, termios %s, alternate screen %s |\n", "torvane: exit after 9",
              status, modesSame ? "as before" : "CHANGED", altLeft ? "left" : "NOT LEFT");
  std::printf("| %-44s | %ld KB |\n", "torvane: peak RSS", usage.ru_maxrss);

  std::vector<FrameRow> table;
  PointerFigures pointer;
  torvaneFrames(torvane, table);
  screenFrames(build + "/bench/program/torvane-bench-screens", table);
  galleryFrames(build + "/torvane-gallery", dir, table);
  keysFrames(build + "/torvane-keys", build + "/torvane-gallery", idleSeconds, table, pointer);
  printIdle("torvane-keys: idle, pointer drawn, mouse still", pointer.keysIdle);
  printIdle("gallery menu: idle, pointer drawn, mouse still", pointer.galleryIdle);

  reference("dialog", {"dialog", "--inputbox", "Path", "8", "60"}, idleSeconds);
  reference("whiptail", {"whiptail", "--inputbox", "Path", "8", "60"}, idleSeconds);
  const EchoResults echo = measureEcho(torvane);
  printEchoRatio(echo);

  std::printf("\n| screen | bytes | limit | ratio |\n|---|---|---|---|\n");
  double worst = 0;
  std::size_t cleared = 0, moveMax = 0;
  for (const auto& f : table) {
    const double ratio = static_cast<double>(f.bytes) / static_cast<double>(f.limit);
    worst = std::max(worst, ratio);
    if (f.screen.find("clearScreen") != std::string::npos) cleared = f.bytes;
    std::printf("| %-52s | %5zu | %5zu | %5.2fx |%s%s\n", f.screen.c_str(), f.bytes, f.limit,
                ratio, f.note.empty() ? "" : " ", f.note.c_str());
  }
  std::printf("\n| pointer (torvane-keys) | bytes |\n|---|---|\n");
  for (const auto& m : pointer.moves) {
    moveMax = std::max(moveMax, m.bytes);
    std::printf("| %-52s | %5zu |\n", m.screen.c_str(), m.bytes);
  }
  const auto verdict = [](bool ok) { return ok ? "met" : "MISSED"; };
  std::printf("\ntargets: every frame <= 1.5x its limit (worst %.2fx): %s; cleared screen <= 20 bytes "
              "(%zu): %s; typed character 1 byte (median %zu): %s; idle with the pointer drawn "
              "0 wake-ups (%.1f/s, %.1f/s): %s; pointer move <= 40 bytes (worst %zu): %s\n",
              worst, verdict(worst <= 1.5), cleared, verdict(cleared <= 20), typed[5],
              verdict(typed[5] == 1),
              pointer.keysIdle.wakeupsPerSecond, pointer.galleryIdle.wakeupsPerSecond,
              verdict(pointer.keysIdle.wakeupsPerSecond == 0 &&
                      pointer.galleryIdle.wakeupsPerSecond == 0),
              moveMax, verdict(moveMax <= 40));
  printEchoRatio(echo);

  std::filesystem::remove_all(dir);
  return 0;
}
