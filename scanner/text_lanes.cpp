#include "scanner/text_lanes.h"

namespace {

// The 16-bit splitters for this processor: built for AVX2 when it has it.
const std::array<SplitFunction, 2>& WideSplits() {
#if defined(__x86_64__)
  static const std::array<SplitFunction, 2>& splits =
      __builtin_cpu_supports("avx2") ? WideSplitsAvx2() : WideSplitsBaseline();
  return splits;
#else
  return WideSplitsBaseline();
#endif
}

// 8-bit text: every byte but the control bytes 0x00..0x1F and 0x7F. Its
// class is a printable byte, so that the 7-bit finders find it.
inline BYTE EightBitClass(BYTE b) { return b >= 0x20 && b != 0x7F ? 'x' : 0; }

}  // namespace

int DecodeLanes(TextEncoding encoding, const BYTE* p, size_t n, ULONGLONG nStart, BYTE* pScratch, TextLane lanes[2]) {
  switch (encoding) {
    case TextEncoding::kSevenBit:
      lanes[0] = TextLane{p, p, n, nStart, 1};
      return 1;
    case TextEncoding::kEightBit:
      for (size_t i = 0; i < n; ++i) pScratch[i] = EightBitClass(p[i]);
      lanes[0] = TextLane{pScratch, p, n, nStart, 1};
      return 1;
    case TextEncoding::kLittleEndian16:
    case TextEncoding::kBigEndian16: {
      const size_t nEven = n / 2;
      const size_t nOdd = n > 0 ? (n - 1) / 2 : 0;
      BYTE* pEven = pScratch;
      BYTE* pOdd = pScratch + nEven;
      WideSplits()[encoding == TextEncoding::kBigEndian16](p, n, pEven, pOdd);
      lanes[0] = TextLane{pEven, pEven, nEven, nStart, 2};
      lanes[1] = TextLane{pOdd, pOdd, nOdd, nStart + 1, 2};
      return 2;
    }
  }
  return 0;
}
