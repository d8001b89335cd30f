#pragma once
/// \file
/// \ingroup disk_checks
/// readFloppyType and checkDiskWritable: what a program asks before it works with a floppy
/// disk.
#include <cstdint>
#include <string>

namespace torvane::toolkit {
/// \addtogroup disk_checks
/// @{

/// The file number kept for the probe file; the application leaves it alone.
inline constexpr std::int16_t kProbeFileNumber = 246;

/// The floppy format codes of the disk's boot sector.
namespace floppy_code {
inline constexpr std::int16_t k360Kb = 1;  ///< 360 KB: media byte FDh
inline constexpr std::int16_t k1200Kb = 2;  ///< 1.2 MB: F9h with 15 sectors per track
inline constexpr std::int16_t k720Kb = 3;  ///< 720 KB: F9h with 9 sectors per track
inline constexpr std::int16_t k1440Kb = 4;  ///< 1.44 MB: F0h
}  // namespace floppy_code

/// Reads the first sector of the disk in drive "A" or "B" (either case; any other text reads
/// A) with the disk service and sets `code` by its media byte and sectors per track: FDh 1,
/// F9h with 15 sectors 2, F9h with 9 sectors 3, F0h 4; any other combination leaves `code`
/// as it was. While no disk can be read it asks for one in a message box ("Bitte Diskette
/// einlegen" without a disk, "Fremdformat. Kann nicht gelesen werden." for a disk it cannot
/// read) and tries again after each "OK"; a disk change is read again at once. Any other
/// status of the disk service ends the program after `"Mit Fehlercode AH=<hex>h beendet."` on a
/// cleared screen, with every file closed. The sector buffer (1024 bytes of emulated memory)
/// is shared by all calls.
void readFloppyType(const std::string& drive, std::int16_t& code);

/// Returns when the disk in `drive` can be written: it writes and removes an empty probe file
/// in the drive's root and, until that succeeds, asks the user to insert a disk ("Bitte
/// Diskette einlegen!"), to remove the write protection ("Schreibschutz entfernen!") or to
/// format the disk ("Diskette nicht formatiert. Formatieren?": "Ja" runs formatDialog,
/// "Nein" asks again), trying again after each answer. `drive` ("a", "A:", "B:\DATEN") is
/// written back as letter and colon. Other errors reach the caller's handler. The probe is
/// a work file (console/files.hpp createWorkFile): it never replaces or follows anything of
/// the user's; when "test" is taken, another free name is used.
void checkDiskWritable(std::string& drive);

/// @}
}  // namespace torvane::toolkit
