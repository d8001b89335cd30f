#pragma once
// The register record handed to software interrupts.
#include <cstdint>

namespace torvane::platform {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t bp = 0, si = 0, di = 0;
  std::uint16_t flags = 0;
  std::uint16_t ds = 0, es = 0;

  static constexpr std::uint16_t kCarry = 0x0001;
  static constexpr std::uint16_t kZero = 0x0040;

  std::uint8_t ah() const { return high(ax); }
  std::uint8_t al() const { return low(ax); }
  std::uint8_t bh() const { return high(bx); }
  std::uint8_t bl() const { return low(bx); }
  std::uint8_t ch() const { return high(cx); }
  std::uint8_t cl() const { return low(cx); }
  std::uint8_t dh() const { return high(dx); }
  std::uint8_t dl() const { return low(dx); }
  void setAh(std::uint8_t v) { setHigh(ax, v); }
  void setAl(std::uint8_t v) { setLow(ax, v); }
  void setBh(std::uint8_t v) { setHigh(bx, v); }
  void setBl(std::uint8_t v) { setLow(bx, v); }
  void setCh(std::uint8_t v) { setHigh(cx, v); }
  void setCl(std::uint8_t v) { setLow(cx, v); }
  void setDh(std::uint8_t v) { setHigh(dx, v); }
  void setDl(std::uint8_t v) { setLow(dx, v); }

  bool carry() const { return (flags & kCarry) != 0; }
  void setCarry(bool on) { setFlag(kCarry, on); }
  bool zero() const { return (flags & kZero) != 0; }
  void setZero(bool on) { setFlag(kZero, on); }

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

}  // namespace torvane::platform
