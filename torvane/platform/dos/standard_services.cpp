/*
 * Makes a new machine ready for DOS programs: it registers a handler for each standard interrupt
 * and points the vector at it, then mounts the folders and floppy images named in the options. A
 * mount that fails ends in an exception, by which time the vectors are already set.
 */
#include "torvane/platform/dos/standard_services.hpp"

#include <stdexcept>
#include <string>

#include "torvane/platform/bios/bios_services_internal.hpp"
#include "torvane/platform/dos/dos_errors.hpp"
#include "torvane/platform/dos/dos_internal.hpp"
#include "torvane/platform/dos/drives.hpp"

namespace torvane::platform {

namespace {

// Folders are mounted in the order of the options, then the images; the first failure throws and
// leaves the earlier mounts in place.
void startDrives(Machine& m) {
  const MachineOptions& o = m.options();
  Drives& d = drives(m);
  for (const auto& folder : o.folderDrives) {
    if (failed(d.mountHostFolder(folder.letter, folder.hostFolder))) {
      throw std::invalid_argument("no folder '" + folder.hostFolder + "' for drive " +
                                  folder.letter + ":");
    }
  }
  const std::pair<const std::optional<MachineOptions::FloppyImage>*, int> images[] = {
      {&o.floppyA, 0}, {&o.floppyB, 1}};
  for (const auto& [image, drive] : images) {
    // No image was given for this drive, so it stays as it is.
    if (!*image) continue;
    FloppyDrive::InsertOptions insert;
    insert.writeProtected = (*image)->writeProtected;
    if (failed(m.floppies.drive(drive).insert((*image)->path, insert))) {
      throw std::invalid_argument("no image file '" + (*image)->path + "' for drive " +
                                  static_cast<char>('A' + drive) + ":");
    }
  }
}

}  // namespace

void installStandardServices(Machine& m) {
  m.setVector(0x05, m.installService(printScreenService));
  m.setVector(0x10, m.installService(videoService));
  m.setVector(0x13, m.installService(diskService));
  m.setVector(0x16, m.installService(keyboardService));
  m.setVector(0x21, m.installService(dosService));
  m.setVector(0x28, m.installService(idleService));
  // Programs commonly test vector 33h for a null pointer or a bare IRET before they call a mouse
  // driver; the last two choices present those two forms of absence.
  switch (m.options().mouseVector) {
    case MachineOptions::MouseVector::Driver: m.setVector(0x33, m.installService(mouseService)); break;
    case MachineOptions::MouseVector::Null: m.setVector(0x33, FarPtr{}); break;
    case MachineOptions::MouseVector::Iret: m.setVector(0x33, m.iretStub()); break;
  }
  startDrives(m);
}

}  // namespace torvane::platform
