#pragma once
/// \file
/// \ingroup headless
/// The headless back end: the machine runs in process against a script of keys, clicks,
/// the Print Screen key, input events of any kind and clock steps, on a virtual clock that
/// jumps to the next scripted event or deadline, so that waits take no real time. Tests of
/// every layer and programs' own tests use it. While a Headless lives, its machine is the
/// current one.
///
/// \code
///   Headless pc({.machine = {.screenRows = 43}});   // a 43-line screen from the start
///   pc.type("3").key(keys::kEnter).printScreen();
///   runMainMenu();                                   // the program runs against the script
/// \endcode
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "torvane/platform/devices/input_event.hpp"
#include "torvane/platform/machine/host.hpp"
#include "torvane/platform/devices/machine.hpp"

namespace torvane::platform {
/// \addtogroup headless
/// @{

/// How a headless machine is made.
struct HeadlessOptions {
  /// The machine's options, as a program's command line fills them.
  MachineOptions machine;
  /// The terminal whose bytes `bytes()` decodes: xterm-256color, tmux-256color,
  /// screen-256color or linux, decoded exactly as the terminal back end decodes that
  /// terminal's input. Any other name is refused when the machine is made.
  std::string terminalType = "xterm-256color";
  double startSeconds = 12 * 3600.0;  ///< local time of day when the run starts
  /// How long (virtual seconds) the program may go on waiting on deadlines alone after the
  /// script's last step before the run counts as hung.
  double idleLimitSeconds = 3600.0;
};

/// The program waited for input that the script does not hold.
class ScriptEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A headless machine and its script (see above).
class Headless final : public Host {
 public:
  /// Makes the machine as `options` say, with the standard services, and makes it current;
  /// throws std::invalid_argument for options that cannot be used.
  explicit Headless(HeadlessOptions options = {});
  ~Headless() override;
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  ///@{
  /// The machine, current while this lives.
  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }
  ///@}

  /// Script steps. Each call adds one step; a step's events all arrive together, at the
  /// first idle wait after the step before it (plus any `wait`). A step of keys only is due
  /// as soon as the step before it has arrived (and its `wait` has passed): keys typed
  /// ahead, which the program finds in the key buffer at its next look, idle wait or not.
  Headless& type(std::string_view cp437);  ///< the keys that type these characters
  /// One step of what these bytes decode to as a terminal of `terminalType` sends them
  /// (keys with their modifiers, mouse reports, focus changes, bracketed pastes), a
  /// sequence left unfinished at the end resolved as a pause resolves it.
  Headless& bytes(std::string_view terminalBytes);
  /// One step: the key with BIOS key word `word` (platform::keys), with the modifiers given.
  Headless& key(std::uint16_t word, bool shift = false, bool ctrl = false, bool alt = false);
  Headless& printScreen();                 ///< the Print Screen key: interrupt 05h
  /// One step: the mouse on cell (row1, col1), 1-based, with `buttons` held (bit 0 left, 1
  /// right, 2 middle).
  Headless& press(int row1, int col1, std::uint8_t buttons = 1);
  /// One step: every button let go where the mouse is.
  Headless& release();
  Headless& click(int row1, int col1, std::uint8_t buttons = 1);  ///< a press step, a release step
  /// One step: the mouse moved to cell (row1, col1), no button held.
  Headless& move(int row1, int col1);
  Headless& wait(double seconds);  ///< the next step arrives this much later
  Headless& run(std::function<void(Headless&)> action);  ///< a step that runs code
  Headless& events(std::vector<InputEvent> batch);       ///< one step of raw events
  /// Ctrl+C (or another stop signal) as the terminal back end reports it: the program is
  /// asked to stop. Due as a step of keys is, so it also arrives while a long command
  /// works: the command's next check (Host::checkStop) or the next idle wait throws
  /// StopSignal.
  Headless& stop(int signal = 2 /* SIGINT */);

  /// True when every step has arrived.
  bool scriptDone() const { return steps_.empty(); }
  /// How often the program waited (idle waits so far).
  std::size_t idleCalls() const { return idleCalls_; }
  /// Virtual milliseconds since the run started.
  std::int64_t elapsed_ms() const { return now_ms_ - kStart_ms; }

  /// Snapshots of the visible screen.
  std::string text() const;            ///< every row as UTF-8, trailing blanks cut, '\\n' after each
  std::string row(int row1) const;     ///< one row, 80 glyphs as UTF-8, blanks kept
  /// The character at (row1, col1), 1-based, of the text page; the cell lies on the page.
  std::uint8_t charAt(int row1, int col1) const;
  /// The attribute byte at (row1, col1), as charAt reads the character.
  std::uint8_t attrAt(int row1, int col1) const;
  std::string attrs(int row1) const;   ///< one row's attribute bytes as two hex digits each
  std::string cells() const;           ///< the raw character/attribute bytes of every row
  std::string svg() const;             ///< the screen as an SVG image (bios/screen_svg.hpp)
  /// The cursor's row, 1-based.
  int cursorRow() const { return machine_->video.cursorRow0 + 1; }
  /// The cursor's column, 1-based.
  int cursorColumn() const { return machine_->video.cursorCol0 + 1; }
  /// True while the text cursor is shown.
  bool cursorVisible() const { return machine_->video.cursorVisible; }

 private:
  struct Step {
    double delay_s = 0;
    std::vector<InputEvent> events;
    std::function<void(Headless&)> action;
    int stopSignal = 0;
  };
  static constexpr std::int64_t kStart_ms = 1'000'000;

  Instant now() override;
  void idle(Machine&, std::optional<std::int64_t> deadline_ms) override;
  void poll(Machine&) override;
  void checkStop(Machine&) override;
  Headless& add(Step step);
  std::int64_t frontDue_ms() const;
  void deliverFront();

  HeadlessOptions options_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<CurrentMachine> current_;
  std::deque<Step> steps_;
  double pendingDelay_s_ = 0;
  std::int64_t now_ms_ = kStart_ms;
  std::int64_t lastDelivery_ms_ = kStart_ms;
  std::size_t idleCalls_ = 0;
  int mouseCol0_ = 0, mouseRow0_ = 0;
  int pendingStop_ = 0;
};

/// @}
}  // namespace torvane::platform
