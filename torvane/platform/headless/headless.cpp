/*
 * Runs a machine from a script on a simulated clock, with no real waiting. The scripting calls
 * queue steps in steps_ and return the object for chaining; nothing is delivered until the running
 * program makes the machine call poll or idle. poll hands over due keys and stops without moving
 * the clock, while idle jumps the clock to the next step or to the program's deadline. A step's
 * delay counts from the delivery before it, and ScriptEnded is thrown when the program waits on
 * with no steps left.
 */
#include "torvane/platform/headless/headless.hpp"

#include <cmath>
#include <stdexcept>

#include "torvane/platform/ansi/key_decoder.hpp"
#include "torvane/platform/ansi/terminal_types.hpp"
#include "torvane/platform/devices/bios_keys.hpp"
#include "torvane/platform/display/screen_svg.hpp"
#include "torvane/platform/dos/standard_services.hpp"
#include "torvane/platform/machine/unwind.hpp"
#include "torvane/platform/text/cp437.hpp"

namespace torvane::platform {

// The terminal type is checked before anything is built; bytes relies on this when it uses the
// lookup's result without a test.
Headless::Headless(HeadlessOptions options) : options_(std::move(options)) {
  if (knownTerminalType(options_.terminalType) == nullptr) {
    throw std::invalid_argument("no terminal type '" + options_.terminalType +
                                "' for a headless machine: xterm-256color, tmux-256color, "
                                "screen-256color or linux");
  }
  machine_ = std::make_unique<Machine>(static_cast<Host&>(*this), options_.machine);
  installStandardServices(*machine_);
  current_ = std::make_unique<CurrentMachine>(*machine_);
}

Headless::~Headless() = default;

Instant Headless::now() {
  Instant t;
  t.monotonic_ms = now_ms_;
  const double s = options_.startSeconds + static_cast<double>(now_ms_ - kStart_ms) / 1000.0;
  // Wraps at midnight: a start at 86399 seconds with 2000 ms elapsed gives 1.
  t.secondsSinceMidnight = std::fmod(s, 86400.0);
  return t;
}

// The step leaves the queue before its action runs, because the action gets this object and may
// add steps. The delivery time is set first, so that the next delay counts from here.
void Headless::deliverFront() {
  Step step = std::move(steps_.front());
  steps_.pop_front();
  lastDelivery_ms_ = now_ms_;
  for (const auto& e : step.events) platform::deliver(*machine_, e);
  // The signal is only noted here; checkStop throws it.
  if (step.stopSignal != 0) pendingStop_ = step.stopSignal;
  if (step.action) step.action(*this);
}

void Headless::checkStop(Machine&) {
  if (pendingStop_ == 0) return;
  const int signal = pendingStop_;
  // Cleared before the throw, so one stop is raised once.
  pendingStop_ = 0;
  throw StopSignal{signal};
}

// A last delivery at 500 ms and a delay of 0.25 s give 750. The queue must not be empty.
std::int64_t Headless::frontDue_ms() const {
  return lastDelivery_ms_ + static_cast<std::int64_t>(std::llround(steps_.front().delay_s * 1000));
}

// Serves a program that is busy and not waiting. Actions, empty batches and batches with anything
// but keys stay queued for idle, and hold back the steps behind them.
void Headless::poll(Machine&) {
  if (steps_.empty()) return;
  const Step& step = steps_.front();
  if (frontDue_ms() > now_ms_) return;
  // A stop carries no events, so it has to be handled before the test that leaves empty steps
  // waiting.
  if (step.stopSignal != 0) return deliverFront();
  if (step.action || step.events.empty()) return;
  for (const auto& e : step.events) {
    if (!std::holds_alternative<KeyEvent>(e)) return;  // clicks and moves wait for the idle wait
  }
  deliverFront();
}

// The earlier of step and deadline wins, and a tie goes to the step. At 100 ms, with a step due at
// 400 and a deadline of 250, the clock moves to 250 and the step stays queued.
void Headless::idle(Machine&, std::optional<std::int64_t> deadline_ms) {
  ++idleCalls_;
  if (!steps_.empty()) {
    const auto due = frontDue_ms();
    if (deadline_ms && *deadline_ms < due) {
      now_ms_ = std::max(now_ms_, *deadline_ms);
      return;
    }
    now_ms_ = std::max(now_ms_, due);
    deliverFront();
    // A stop delivered just now leaves the wait at once, as an exception.
    checkStop(*machine_);
    return;
  }
  if (!deadline_ms) {
    throw ScriptEnded("the headless script ran out while the program waits for input");
  }
  // Counted from the last delivery, so a program that keeps waiting in short stretches also comes
  // to an end. With a delivery at 2000 ms and a limit of 10 s, a deadline of 12000 passes and
  // 12001 throws.
  const auto limit = lastDelivery_ms_ + static_cast<std::int64_t>(options_.idleLimitSeconds * 1000);
  if (*deadline_ms > limit) {
    throw ScriptEnded("the headless script ran out and the program keeps waiting");
  }
  now_ms_ = std::max(now_ms_, *deadline_ms);
}

// Takes over the delay gathered by wait and resets it: wait(0.5), wait(0.25) and a key give that
// key 0.75 s and the next step 0.
Headless& Headless::add(Step step) {
  step.delay_s = pendingDelay_s_;
  pendingDelay_s_ = 0;
  steps_.push_back(std::move(step));
  return *this;
}

Headless& Headless::events(std::vector<InputEvent> batch) {
  Step s;
  s.events = std::move(batch);
  return add(std::move(s));
}

// All the characters form one step and arrive together. The cast in the loop keeps codes above 7Fh
// from turning negative.
Headless& Headless::type(std::string_view cp437) {
  std::vector<InputEvent> batch;
  batch.reserve(cp437.size());
  for (char ch : cp437) {
    // The variant is built in place: moving a finished one into the vector makes g++ 12
    // warn, wrongly, that its paste text may be read uninitialized.
    batch.emplace_back(std::in_place_type<KeyEvent>,
                       KeyEvent{charKey(static_cast<std::uint8_t>(ch))});
  }
  return events(std::move(batch));
}

Headless& Headless::bytes(std::string_view terminalBytes) {
  // A fresh decoder for each call: a key sequence split over two calls is not joined.
  KeyDecoder decoder(knownTerminalType(options_.terminalType)->keys);
  decoder.feed(terminalBytes);
  std::vector<InputEvent> batch;
  // Twice: the events the bytes hold, then what a pause makes of an unfinished end.
  for (int round = 0; round < 2; ++round) {
    while (auto e = decoder.next()) batch.push_back(std::move(*e));
    decoder.elapse(KeyDecoder::kSequenceWait);
  }
  return events(std::move(batch));
}

Headless& Headless::stop(int signal) {
  Step s;
  s.stopSignal = signal;
  return add(std::move(s));
}

Headless& Headless::key(std::uint16_t word, bool shift, bool ctrl, bool alt) {
  return events({KeyEvent{word, shift, ctrl, alt}});
}

// The interrupt is raised when idle delivers the step, so the printout shows the screen of that
// moment, not of the time of scripting.
Headless& Headless::printScreen() {
  return run([](Headless& h) {
    Registers r;
    h.machine().interrupt(0x05, r);
  });
}

// Rows and columns count from 1 here and from 0 in the event. The position is kept for a release
// that follows.
Headless& Headless::press(int row1, int col1, std::uint8_t buttons) {
  mouseCol0_ = col1 - 1;
  mouseRow0_ = row1 - 1;
  return events({MouseEvent{mouseCol0_, mouseRow0_, buttons}});
}

Headless& Headless::release() { return events({MouseEvent{mouseCol0_, mouseRow0_, 0}}); }

// Two steps: a preceding wait delays the press, and the release follows with no delay.
Headless& Headless::click(int row1, int col1, std::uint8_t buttons) {
  press(row1, col1, buttons);
  return release();
}

// Moves with no button down; for a drag, call press again at the new place with the same buttons.
Headless& Headless::move(int row1, int col1) {
  mouseCol0_ = col1 - 1;
  mouseRow0_ = row1 - 1;
  return events({MouseEvent{mouseCol0_, mouseRow0_, 0}});
}

Headless& Headless::wait(double seconds) {
  pendingDelay_s_ += seconds;
  return *this;
}

Headless& Headless::run(std::function<void(Headless&)> action) {
  Step s;
  s.action = std::move(action);
  return add(std::move(s));
}

namespace {
// The byte of cell (row1, col1) in the text page: its character, the attribute after it.
std::size_t cellIndex(int row1, int col1) {
  // Two bytes per cell: row 2, column 3 is at kRowBytes + 4. Both numbers must be at least 1.
  return static_cast<std::size_t>((row1 - 1) * Video::kRowBytes + (col1 - 1) * 2);
}
}  // namespace

// Keeps trailing blanks, unlike text, so each column stays in place.
std::string Headless::row(int row1) const {
  std::string out;
  const auto cells = machine_->pageCells().subspan(cellIndex(row1, 1), Video::kRowBytes);
  for (std::size_t at = 0; at < cells.size(); at += 2) appendUtf8(out, cp437ToUnicode(cells[at]));
  return out;
}

std::string Headless::text() const {
  std::string out;
  for (int r = 1; r <= machine_->video.rows; ++r) {
    std::string line = row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

std::uint8_t Headless::charAt(int row1, int col1) const {
  return machine_->pageCells()[cellIndex(row1, col1)];
}

std::uint8_t Headless::attrAt(int row1, int col1) const {
  return machine_->pageCells()[cellIndex(row1, col1) + 1];
}

// Two hex digits per column, high half first: attribute 1Fh gives "1F", and column c starts at
// index 2 * (c - 1).
std::string Headless::attrs(int row1) const {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (int c = 1; c <= Video::kColumns; ++c) {
    const auto a = attrAt(row1, c);
    out.push_back(kHex[a >> 4]);
    out.push_back(kHex[a & 15]);
  }
  return out;
}

// The raw bytes of the visible screen, characters and attributes alternating, with no conversion
// to UTF-8.
std::string Headless::cells() const {
  const auto cells = machine_->visibleCells();
  return std::string(cells.begin(), cells.end());
}

std::string Headless::svg() const { return screenSvg(*machine_); }

}  // namespace torvane::platform
