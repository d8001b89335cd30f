#include "torvane/platform/browser/browser_host.hpp"

#include <algorithm>
#include <csignal>

#include "torvane/platform/ansi/terminal_types.hpp"
#include "torvane/platform/browser/page_link.hpp"
#include "torvane/platform/browser/printer_panel.hpp"
#include "torvane/platform/dos/standard_services.hpp"
#include "torvane/platform/machine/unwind.hpp"

namespace torvane::platform {

namespace {

// The widget is an xterm: its key strings and screen features are xterm-256color's.
constexpr const char* kWidgetType = "xterm-256color";

// Ctrl+C as the widget sends it: a chunk of its own, since a key is one chunk.
constexpr std::string_view kInterrupt = "\x03";

// The modes the widget is put in once: no line wrap at the last column (the renderer
// writes the last cell of the last row), button and drag reports in SGR form, focus
// changes, bracketed paste. The page is the program's for good, so nothing is undone.
constexpr std::string_view kModes =
    "\x1b[?7l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1004h\x1b[?2004h";

// Whether a driver answers interrupt 33h: a vector that is neither null nor a bare IRET,
// and a mouse behind it.
bool driverPresent(const Machine& m) {
  const FarPtr handler = m.vector(0x33);
  return !handler.isNull() && m.memory.byte(handler.segment, handler.offset) != Machine::kIret &&
         m.mouse.attached();
}

const TerminalType& widgetType() { return *knownTerminalType(kWidgetType); }

}  // namespace

BrowserHost::BrowserHost(const BrowserOptions& options)
    : held_(options.mouseRelease_ms, options.modifierHold_ms),
      yieldEvery_ms_(options.yieldEvery_ms),
      decoder_(widgetType().keys),
      renderer_(widgetType().features) {
  page::write(kModes);
}

std::optional<TextPointer> BrowserHost::pointer(const Machine& m) const {
  if (!held_.mouseSeen() || !driverPresent(m) || !m.mouse.pointerShown()) return std::nullopt;
  TextPointer p;
  p.col0 = std::clamp(m.mouse.x() / 8, 0, Video::kLastColumn0);
  p.row0 = std::clamp(m.mouse.y() / 8, 0, m.video.rows - 1);
  // The widget has one cursor, the program's: the hardware pointer is drawn as the
  // software pointer of a reset driver.
  if (m.mouse.textCursorType() == 0) {
    p.screenMask = m.mouse.textCursorStart();
    p.cursorMask = m.mouse.textCursorEnd();
  }
  return p;
}

void BrowserHost::flush(Machine& m) {
  if (m.video.rows != rows_) {
    rows_ = m.video.rows;
    page::setRows(rows_);
    renderer_.invalidate();
  }
  frame_.clear();
  // Motion without a button held is reported only while a pointer follows it.
  const bool motion = driverPresent(m) && m.mouse.pointerShown();
  if (motion != motionReports_) {
    frame_ += motion ? "\x1b[?1003h" : "\x1b[?1003l\x1b[?1002h";
    motionReports_ = motion;
  }
  const auto cells = static_cast<std::size_t>(m.video.rows * Video::kRowBytes);
  renderer_.frame(m.video, std::span<const std::uint8_t>(m.videoCells(), cells), pointer(m),
                  Video::kColumns, rows_, frame_);
  if (!frame_.empty()) page::write(frame_);
}

void BrowserHost::takeInput() {
  while (!stopAsked_) {
    auto chunk = page::takeChunk();
    if (!chunk) return;
    if (*chunk == kInterrupt) {
      stopAsked_ = true;  // what came after it stays in the page's queue
      return;
    }
    decoder_.feed(*chunk);
    // A chunk is whole (a key, a report, a paste): a lone Escape is Escape now, not after
    // the wait that tells it from the start of a sequence on a slow line.
    if (decoder_.pendingTimeout()) decoder_.elapse(KeyDecoder::kSequenceWait);
  }
}

void BrowserHost::throwIfStopped() {
  if (!stopAsked_) return;
  stopAsked_ = false;
  throw StopSignal{SIGINT};
}

bool BrowserHost::deliverDecoded(Machine& m, std::int64_t now_ms) {
  bool any = false;
  while (auto e = decoder_.next()) {
    held_.note(*e, m, now_ms);
    platform::deliver(m, *e);
    any = true;
  }
  return any;
}

void BrowserHost::giveTurn(std::optional<int> timeout_ms) {
  page::wait(timeout_ms);
  lastTurn_ms_ = realMonotonic_ms();
}

void BrowserHost::idle(Machine& m, std::optional<std::int64_t> deadline_ms) {
  flush(m);
  for (bool first = true;; first = false) {
    const std::int64_t now = realMonotonic_ms();
    takeInput();
    const bool delivered = deliverDecoded(m, now);
    throwIfStopped();
    const bool expired = held_.expire(m, now);
    if (delivered || expired) return;
    if (!first && deadline_ms && now >= *deadline_ms) return;

    std::optional<std::int64_t> wake;
    auto earliest = [&](std::int64_t t) { wake = wake ? std::min(*wake, t) : t; };
    if (deadline_ms) earliest(*deadline_ms);
    if (const auto expiry = held_.nextExpiry(m)) earliest(*expiry);
    // No timer: the page waits for input alone, without any periodic wake-up.
    std::optional<int> timeout;
    if (wake) {
      timeout = static_cast<int>(std::clamp<std::int64_t>(*wake - now, 0, 24 * 3600 * 1000));
    }
    giveTurn(timeout);
  }
}

void BrowserHost::checkStop(Machine&) {
  if (!stopAsked_ && realMonotonic_ms() - lastTurn_ms_ >= yieldEvery_ms_) {
    giveTurn(0);
    takeInput();
  }
  throwIfStopped();
}

BrowserSession::BrowserSession(const BrowserOptions& options)
    : host_(std::make_unique<BrowserHost>(options)) {
  machine_ = std::make_unique<Machine>(*host_, options.machine);
  installStandardServices(*machine_);
  printer_ = showPrinterInPage(*machine_);
  current_ = std::make_unique<CurrentMachine>(*machine_);
}

BrowserSession::~BrowserSession() {
  current_.reset();
  printer_.reset();
}

}  // namespace torvane::platform
