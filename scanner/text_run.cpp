#include "scanner/text_run.h"

namespace {

// The short-minimum finders for this processor: built for AVX2 when it has it.
const std::array<FindFunction, 64>& ShortFinders() {
#if defined(__x86_64__)
  static const std::array<FindFunction, 64>& finders =
      __builtin_cpu_supports("avx2") ? ShortFindersAvx2() : ShortFindersBaseline();
  return finders;
#else
  return ShortFindersBaseline();
#endif
}

}  // namespace

const BYTE* FindTextRun(const BYTE* pFirst, const BYTE* pEnd, int& len, int nMinTextLength) {
  const ptrdiff_t n = pEnd - pFirst;
  const ptrdiff_t m = nMinTextLength < 0 ? 0 : nMinTextLength;
  if (m == 0) {
    for (ptrdiff_t i = 0; i < n; ++i) {
      if (IsPrintable(pFirst[i])) {
        len = static_cast<int>(PrintableSpan(pFirst, i, n) - i);
        return pFirst + i;
      }
    }
    return nullptr;
  }
  if (m <= 64) return ShortFinders()[m - 1](pFirst, static_cast<size_t>(n), len);
  // A qualifying run starts at some s >= i with s + m < n, and its first m
  // bytes are printable. Every such run covers byte i + m - 1, so when that
  // byte is not printable no run starts in [i, i + m - 1]: skip past it.
  // Each byte is looked at no more than twice.
  ptrdiff_t i = 0;  // i == 0, or byte i - 1 is not printable
  while (i + m < n) {
    const ptrdiff_t p = i + m - 1;
    if (!IsPrintable(pFirst[p])) {
      i = p + 1;
      continue;
    }
    ptrdiff_t s = p;
    while (s > i && IsPrintable(pFirst[s - 1])) --s;
    if (s + m >= n) return nullptr;  // later runs start later still
    const ptrdiff_t e = static_cast<ptrdiff_t>(PrintableSpan(pFirst, p + 1, n));
    if (e - s >= m) {
      len = static_cast<int>(e - s);
      return pFirst + s;
    }
    i = e;  // a short run; byte e ends it
  }
  return nullptr;
}
