#include "scanner/printable.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// A mark in the high bit of each byte of x that is not printable; marks
// above the lowest true one may be false, so only the lowest counts.
inline uint64_t NonPrintableMarks(uint64_t x) {
  uint64_t below = (x - kOnes * 0x20) & ~x;  // bytes under 0x20 (and some above a true mark)
  uint64_t del = x + kOnes;                   // 0x7F turns 0x80
  return (below | x | del) & kHighs;
}

}  // namespace

size_t PrintableSpan(const BYTE* p, size_t nFrom, size_t nEnd) {
  size_t i = nFrom;
  if constexpr (std::endian::native == std::endian::little) {
    while (i + 8 <= nEnd) {
      uint64_t x;
      std::memcpy(&x, p + i, 8);
      uint64_t marks = NonPrintableMarks(x);
      if (marks != 0) return i + (std::countr_zero(marks) >> 3);
      i += 8;
    }
  }
  while (i < nEnd && IsPrintable(p[i])) ++i;
  return i;
}
