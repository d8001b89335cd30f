// The gallery in a web page: the same menu and screens as torvane-gallery, on the browser
// back end. The page has no command line: the machine gets the demo drive as D: (the
// current drive) and the floppy image in A:, both in the page's in-memory file system,
// where the build put them (TORVANE_PAGE_DRIVE_D, TORVANE_PAGE_FLOPPY_A). When the gallery
// ends (Escape, "Quit", Ctrl+C or an error), the screen says so and a key or a click
// starts it again on a new machine; the files keep what the last run did to them.
#include <stdexcept>
#include <string>

#include "gallery.hpp"
#include "torvane/console/console.hpp"
#include "torvane/console/program_body.hpp"
#include "torvane/platform/browser/browser_host.hpp"
#include "torvane/platform/devices/video.hpp"
#include "torvane/platform/dos/drives.hpp"
#include "torvane/platform/text/cp437.hpp"
#include "torvane/toolkit/screen/mouse.hpp"

namespace {
using namespace torvane;

void runOnDemoDrive() {
  if (platform::failed(platform::drives().selectDrive('D'))) {
    throw std::runtime_error("the demo drive D: is missing from the page");
  }
  gallery::runGallery(gallery::allScreens());
}

// The screen after the gallery ended: why, and what starts it again. Returns on a key or
// a click.
void showEnd(const console::ProgramOutcome& outcome) {
  gallery::beginScreen("Torvane toolkit gallery", "Any key or a click: start the gallery again");
  int row = 4;
  const auto line = [&row](const std::string& text, int foreground) {
    gallery::put(row++, 3, text.substr(0, platform::Video::kColumns - 4), foreground, 0);
  };
  line("The gallery has ended.", 15);
  if (outcome.signal != 0) line("Ctrl+C stopped it, as on a terminal.", 7);
  if (!outcome.message.empty()) line(platform::utf8ToCp437(outcome.message), 14);
  ++row;
  line("What it did to the files of D: and A: stays until the page is loaded again.", 7);
  toolkit::mouseShow();
  (void)gallery::waitEvent();
}
}  // namespace

int main() {
  using namespace torvane;
  platform::BrowserOptions options;
  options.machine.folderDrives = {{'D', TORVANE_PAGE_DRIVE_D}};
  options.machine.floppyA = platform::MachineOptions::FloppyImage{TORVANE_PAGE_FLOPPY_A};
  for (;;) {
    platform::BrowserSession session(options);
    const console::ProgramOutcome outcome = console::runProgramBody(runOnDemoDrive);
    // A Ctrl+C on the end screen starts the gallery again too.
    (void)console::runProgramBody([&outcome] { showEnd(outcome); });
  }
}
