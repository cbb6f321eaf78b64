#include "results/text_match.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/ascii_case.h"

namespace {

// Whether p[0, n) folded equals the upper-cased q[0, n).
inline bool EqualFolded(const char* p, const char* q, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (AsciiUpper(p[i]) != q[i]) return false;
  }
  return true;
}

#if defined(__SSE2__)
// AsciiUpper, sixteen bytes at a time.
inline __m128i Fold16(__m128i v) {
  // Signed compares: every run text byte is below 0x80.
  const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
  return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(32)));
}
#endif

}  // namespace

CTextMatcher::CTextMatcher(std::string_view strUpper) : m_strNeedle(strUpper) {
  for (char c : m_strNeedle) {
    if (static_cast<unsigned char>(c - 0x20) >= 0x5F || AsciiUpper(c) != c) m_bNever = true;
  }
}

bool CTextMatcher::Matches(std::string_view text) const {
  const size_t k = m_strNeedle.size();
  if (m_bNever) return false;
  if (k == 0) return true;
  if (text.size() < k) return false;
  const char* p = text.data();
  const char* q = m_strNeedle.data();
  const size_t nStarts = text.size() - k + 1;  // positions the needle may start at
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen starts at a time: those whose first and last bytes match.
  const __m128i first = _mm_set1_epi8(q[0]);
  const __m128i last = _mm_set1_epi8(q[k - 1]);
  for (; i + 16 <= nStarts; i += 16) {
    const __m128i a = Fold16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    const __m128i b = Fold16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k - 1)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    while (mask != 0) {
      if (EqualFolded(p + i + std::countr_zero(mask), q, k)) return true;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < nStarts; ++i) {
    if (AsciiUpper(p[i]) == q[0] && EqualFolded(p + i, q, k)) return true;
  }
  return false;
}

CTextMatcher MakeFindMatcher(CString& strFind) {
  strFind.MakeUpper();
  return CTextMatcher(strFind.View());
}
