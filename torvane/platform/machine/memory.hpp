#pragma once
/// \file
/// \ingroup machine
/// One flat megabyte of memory addressed as segment:offset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// A segment:offset address.
struct FarPtr {
  /// The segment.
  std::uint16_t segment = 0;
  /// The offset in the segment.
  std::uint16_t offset = 0;
  /// True for 0000:0000.
  bool isNull() const { return segment == 0 && offset == 0; }
  /// Equal when segment and offset are.
  bool operator==(const FarPtr&) const = default;
};

/// The machine's memory (see above), all zeros at first.
class Memory {
 public:
  /// One megabyte.
  static constexpr std::size_t kSize = std::size_t{1} << 20;

  Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  ///@{
  /// Physical address of seg:off, wrapped at 1 MiB as on the 8086.
  static std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
    return ((static_cast<std::uint32_t>(segment) << 4) + offset) & (kSize - 1);
  }
  static std::uint32_t linear(FarPtr p) { return linear(p.segment, p.offset); }
  ///@}

  /// The byte at segment:offset.
  std::uint8_t byte(std::uint16_t segment, std::uint16_t offset) const;
  /// Stores a byte at segment:offset.
  void setByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint16_t word(std::uint16_t segment, std::uint16_t offset) const;  ///< little-endian
  /// Stores a word at segment:offset, little-endian.
  void setWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
  ///@{
  /// Double and quadruple words at segment:offset, little-endian; the offset of each byte
  /// wraps within the segment, as the word's does.
  std::uint32_t dword(std::uint16_t segment, std::uint16_t offset) const;
  void setDword(std::uint16_t segment, std::uint16_t offset, std::uint32_t value);
  std::uint64_t qword(std::uint16_t segment, std::uint16_t offset) const;
  void setQword(std::uint16_t segment, std::uint16_t offset, std::uint64_t value);
  ///@}

  ///@{
  /// Block copies; a block that runs past 1 MiB wraps to 0.
  void read(std::uint16_t segment, std::uint16_t offset, char* out, std::size_t count) const;
  void write(std::uint16_t segment, std::uint16_t offset, const char* in, std::size_t count);
  std::string readString(std::uint16_t segment, std::uint16_t offset, std::size_t count) const;
  ///@}
  /// Bytes from seg:off up to (not including) the first NUL, at most `limit` of them.
  std::string readAsciiz(std::uint16_t segment, std::uint16_t offset, std::size_t limit) const;

  ///@{
  /// The megabyte itself, at physical address 0.
  const std::uint8_t* data() const { return bytes_.get(); }
  std::uint8_t* data() { return bytes_.get(); }
  ///@}

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // Zeroed pages straight from the system: the megabyte costs only what is touched.
  std::unique_ptr<std::uint8_t, Free> bytes_;
};

/// @}
}  // namespace torvane::platform
