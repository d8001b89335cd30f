#pragma once
/// \file
/// \ingroup format_dialog
/// formatDialog: the full-screen dialog that builds the format command from a drive, a
/// capacity and the system-files choice, and runs it.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup format_dialog
/// @{

/// The dialog's choices and the command line they make.
struct FormatChoices {
  char drive = 'A';            ///< 'A' or 'B'
  std::int16_t capacity = 0;   ///< 0: 1,44 MB, 1: 1,2 MB, 2: 720 KB, 3: 360 KB
  /// The system files go onto the disk ("/s").
  bool systemFiles = false;
  /// "format " + "A:" or "B:" + " /N:09 /T:80" (720 KB) or " /4" (360 KB) + " /s".
  std::string commandLine() const;
};

/// Shows the dialog (on the desktop of paintDesktop(1): the window of rows 4..15, the
/// option buttons for drive and capacity, the check box for the system files, "Starten"
/// and "Ende") and waits for clicks. "Starten" runs the command line through the command
/// interpreter below a banner " Abbruch mit CTRL-C / STRG-C " and starts again with A:,
/// 1,44 MB and no system files. Escape or "Ende" asks "Wirklich beenden?"; "Ja" returns,
/// with the mouse pointer shown after Escape and hidden after "Ende". Keys other than
/// Escape change nothing. Installs no error handler.
void formatDialog();

/// @}
}  // namespace torvane::toolkit
