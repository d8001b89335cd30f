#pragma once
// Internal to the browser back end, not installed. The printer's output in the page: Print
// Screen (interrupt 05h) appends the screen's text to PRN.TXT as on any machine, but that
// file lives in the page's memory, where the visitor cannot open it; after each print the
// page is shown what the file holds.
#include <memory>

#include "torvane/platform/machine/interrupt_hook.hpp"

namespace torvane::platform {

class Machine;

// Hooks interrupt 05h of `m`: each call is handed on to the print-screen service, and
// when it printed, the printer file's text goes to the page (page::showPrinted). A
// program that points vector 05h elsewhere meanwhile (disablePrintScreen) bypasses the
// hook as it bypasses the service. The vector is put back when the hook is destroyed.
std::unique_ptr<InterruptHook> showPrinterInPage(Machine& m);

}  // namespace torvane::platform
