#include <vector>

#include "torvane/platform/devices/machine.hpp"
#include "torvane/platform/bios/bios_services_internal.hpp"

namespace torvane::platform {

namespace {
// Where the firmware keeps the status of the last disk operation, and its diskette
// parameter table.
constexpr std::uint16_t kBiosDataSegment = 0x0040;
constexpr std::uint16_t kLastStatusOffset = 0x0041;
constexpr std::uint16_t kParameterTableOffset = 0xEFC7;

FloppyDrive* floppyOf(Machine& m, const Registers& r) {
  return r.dl() < FloppyDrives::kCount ? &m.floppies.drive(r.dl()) : nullptr;
}

void finish(Machine& m, Registers& r, std::uint8_t status) {
  m.memory.setByte(kBiosDataSegment, kLastStatusOffset, status);
  r.setAh(status);
  r.setCarry(status != disk_status::kOk);
}

void reset(Machine& m, Registers& r) {
  finish(m, r, floppyOf(m, r) ? disk_status::kOk : disk_status::kBadCommand);
}

void lastStatus(Machine& m, Registers& r) {
  finish(m, r, m.memory.byte(kBiosDataSegment, kLastStatusOffset));
}

// The status a read or write of this drive meets before any sector moves.
std::uint8_t precheck(FloppyDrive* drive, bool write, std::uint8_t count) {
  if (drive == nullptr || count == 0) return disk_status::kBadCommand;
  if (!drive->loaded()) return disk_status::kTimeout;
  if (drive->takeDiskChanged()) return disk_status::kDiskChanged;
  if (drive->sectorCount() == 0) return disk_status::kAddressMarkNotFound;
  if (write && drive->writeProtected()) return disk_status::kWriteProtected;
  return disk_status::kOk;
}

// Read (AH = 02h) or write (03h) AL sectors from cylinder CH (bits 8-9 in CL's top bits),
// sector CL (bits 0-5, from 1), head DH of drive DL, into or from ES:BX. AL comes back as
// the sectors moved; past the end of the disk the transfer stops with status 04h.
void transfer(Machine& m, Registers& r, bool write) {
  FloppyDrive* drive = floppyOf(m, r);
  const std::uint8_t count = r.al();
  r.setAl(0);
  if (const std::uint8_t status = precheck(drive, write, count); status != disk_status::kOk) {
    return finish(m, r, status);
  }
  const auto cylinder = static_cast<std::uint16_t>(r.ch() | ((r.cl() & 0xC0) << 2));
  const auto first = drive->lbaOf(cylinder, r.dh(), r.cl() & 0x3F);
  if (!first || *first >= drive->sectorCount()) return finish(m, r, disk_status::kSectorNotFound);
  const std::uint32_t available = drive->sectorCount() - *first;
  const std::uint32_t moved = count < available ? count : available;

  std::vector<std::uint8_t> buffer(std::size_t{moved} * kSectorBytes);
  std::uint8_t status;
  if (write) {
    m.memory.read(r.es, r.bx, reinterpret_cast<char*>(buffer.data()), buffer.size());
    status = drive->writeSectors(*first, moved, buffer.data());
  } else {
    status = drive->readSectors(*first, moved, buffer.data());
    if (status == disk_status::kOk) {
      m.memory.write(r.es, r.bx, reinterpret_cast<const char*>(buffer.data()), buffer.size());
    }
  }
  if (status != disk_status::kOk) return finish(m, r, status);
  r.setAl(static_cast<std::uint8_t>(moved));
  finish(m, r, moved < count ? disk_status::kSectorNotFound : disk_status::kOk);
}

// Drive parameters (AH = 08h), those of the drive's type: BL the type (1 360 KB, 2 1.2 MB,
// 3 720 KB, 4 1.44 MB), CH/CL the last cylinder and sector, DH the last head, DL the
// number of floppy drives, ES:DI the diskette parameter table.
void driveParameters(Machine& m, Registers& r) {
  FloppyDrive* drive = floppyOf(m, r);
  if (drive == nullptr) return finish(m, r, disk_status::kBadCommand);
  const FloppyGeometry& g = floppyGeometry(drive->type());
  const auto lastCylinder = static_cast<std::uint16_t>(g.cylinders - 1);
  // Step rate, head load, motor off, 512-byte sectors, last sector, gap, data length,
  // format gap, fill byte, head settle, motor start.
  const std::uint8_t table[11] = {0xDF, 0x02, 0x25, 0x02, g.sectorsPerTrack, 0x1B, 0xFF,
                                  static_cast<std::uint8_t>(g.sectorsPerTrack == 18 ? 0x6C : 0x54),
                                  0xF6, 0x0F, 0x08};
  m.memory.write(Machine::kRomSegment, kParameterTableOffset,
                 reinterpret_cast<const char*>(table), sizeof table);
  r.setAl(0);
  r.bx = static_cast<std::uint16_t>(g.format);
  r.setCh(static_cast<std::uint8_t>(lastCylinder & 0xFF));
  r.setCl(static_cast<std::uint8_t>(g.sectorsPerTrack | ((lastCylinder >> 2) & 0xC0)));
  r.setDh(static_cast<std::uint8_t>(g.heads - 1));
  r.setDl(FloppyDrives::kCount);
  r.es = Machine::kRomSegment;
  r.di = kParameterTableOffset;
  finish(m, r, disk_status::kOk);
}

// Drive type (AH = 15h): AH 02h, a floppy drive with a change line; 00h, no such drive.
void driveType(Machine& m, Registers& r) {
  const std::uint8_t type = floppyOf(m, r) ? 0x02 : 0x00;
  m.memory.setByte(kBiosDataSegment, kLastStatusOffset, disk_status::kOk);
  r.setAh(type);
  r.setCarry(false);
}

// Change line (AH = 16h): 06h with carry once after a disk change, else 00h.
void changeLine(Machine& m, Registers& r) {
  FloppyDrive* drive = floppyOf(m, r);
  if (drive == nullptr) return finish(m, r, disk_status::kBadCommand);
  if (!drive->loaded()) return finish(m, r, disk_status::kTimeout);
  finish(m, r, drive->takeDiskChanged() ? disk_status::kDiskChanged : disk_status::kOk);
}
}  // namespace

// Disk service, interrupt 13h: function number in AH, drive in DL (0 A:, 1 B:). Status in
// AH, carry set on failure.
void diskService(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x00: return reset(m, r);                 // reset
    case 0x01: return lastStatus(m, r);            // status of the last operation
    case 0x02: return transfer(m, r, false);       // read sectors
    case 0x03: return transfer(m, r, true);        // write sectors
    case 0x08: return driveParameters(m, r);       // drive parameters
    case 0x15: return driveType(m, r);             // drive type
    case 0x16: return changeLine(m, r);            // disk changed?
    default: return finish(m, r, disk_status::kBadCommand);
  }
}

}  // namespace torvane::platform
