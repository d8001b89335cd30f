#pragma once
/// \file
/// \ingroup machine
/// The register record handed to software interrupts.
#include <cstdint>

namespace torvane::platform {
/// \addtogroup machine
/// @{

/// The registers a service reads its arguments from and writes its results to; all 0 at
/// first.
struct Registers {
  std::uint16_t ax = 0;  ///< the accumulator: a service's function number, its result
  std::uint16_t bx = 0;  ///< a general register
  std::uint16_t cx = 0;  ///< a general register
  std::uint16_t dx = 0;  ///< a general register, often an offset in DS
  std::uint16_t bp = 0;     ///< the base pointer
  std::uint16_t si = 0;     ///< the source index
  std::uint16_t di = 0;     ///< the destination index, often an offset in ES
  std::uint16_t flags = 0;  ///< the flags: carry and zero are the ones the services use
  std::uint16_t ds = 0;     ///< the data segment of a buffer a service reads or fills
  std::uint16_t es = 0;     ///< the extra segment of a buffer a service reads or fills

  static constexpr std::uint16_t kCarry = 0x0001;  ///< the carry flag: set when a call failed
  static constexpr std::uint16_t kZero = 0x0040;   ///< the zero flag

  std::uint8_t ah() const { return high(ax); }  ///< AH, the high byte of AX
  std::uint8_t al() const { return low(ax); }   ///< AL, the low byte of AX
  std::uint8_t bh() const { return high(bx); }  ///< BH, the high byte of BX
  std::uint8_t bl() const { return low(bx); }   ///< BL, the low byte of BX
  std::uint8_t ch() const { return high(cx); }  ///< CH, the high byte of CX
  std::uint8_t cl() const { return low(cx); }   ///< CL, the low byte of CX
  std::uint8_t dh() const { return high(dx); }  ///< DH, the high byte of DX
  std::uint8_t dl() const { return low(dx); }   ///< DL, the low byte of DX
  void setAh(std::uint8_t v) { setHigh(ax, v); }  ///< sets AH; AL stays
  void setAl(std::uint8_t v) { setLow(ax, v); }   ///< sets AL; AH stays
  void setBh(std::uint8_t v) { setHigh(bx, v); }  ///< sets BH; BL stays
  void setBl(std::uint8_t v) { setLow(bx, v); }   ///< sets BL; BH stays
  void setCh(std::uint8_t v) { setHigh(cx, v); }  ///< sets CH; CL stays
  void setCl(std::uint8_t v) { setLow(cx, v); }   ///< sets CL; CH stays
  void setDh(std::uint8_t v) { setHigh(dx, v); }  ///< sets DH; DL stays
  void setDl(std::uint8_t v) { setLow(dx, v); }   ///< sets DL; DH stays

  bool carry() const { return (flags & kCarry) != 0; }  ///< the carry flag
  void setCarry(bool on) { setFlag(kCarry, on); }       ///< sets or clears the carry flag
  bool zero() const { return (flags & kZero) != 0; }    ///< the zero flag
  void setZero(bool on) { setFlag(kZero, on); }         ///< sets or clears the zero flag

 private:
  static std::uint8_t high(std::uint16_t r) { return static_cast<std::uint8_t>(r >> 8); }
  static std::uint8_t low(std::uint16_t r) { return static_cast<std::uint8_t>(r & 0xFF); }
  static void setHigh(std::uint16_t& r, std::uint8_t v) {
    r = static_cast<std::uint16_t>((r & 0x00FF) | (v << 8));
  }
  static void setLow(std::uint16_t& r, std::uint8_t v) {
    r = static_cast<std::uint16_t>((r & 0xFF00) | v);
  }
  void setFlag(std::uint16_t bit, bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | bit) : (flags & ~bit));
  }
};

/// @}
}  // namespace torvane::platform
