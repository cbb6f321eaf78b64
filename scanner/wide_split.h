// The splitter of 16-bit characters into their two lanes (see
// SplitFunction in text_lanes.h), many characters at a time. Each file
// that includes this (wide_splits.cpp, wide_splits_avx2.cpp) compiles it
// for its own instruction set; all of it has internal linkage, so the
// copies never mix.
#pragma once

#include <array>
#include <cstddef>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scanner/text_lanes.h"

namespace {

// One character: its low byte when its value is 0x0020..0x007E, else 0.
template <bool kBigEndian>
inline BYTE WideChar(BYTE first, BYTE second) {
  const unsigned value = kBigEndian ? (first << 8 | second) : (second << 8 | first);
  return value - 0x20 < 0x5F ? static_cast<BYTE>(value) : 0;
}

#if defined(__AVX2__)
constexpr size_t kStep = 64;
// 16 characters, loaded low byte first: WideChar of each, as 16-bit values.
template <bool kBigEndian>
inline __m256i WideChars(const BYTE* p) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  if constexpr (kBigEndian) v = _mm256_or_si256(_mm256_slli_epi16(v, 8), _mm256_srli_epi16(v, 8));
  const __m256i t = _mm256_sub_epi16(v, _mm256_set1_epi16(0x20));
  const __m256i keep = _mm256_cmpeq_epi16(_mm256_min_epu16(t, _mm256_set1_epi16(0x5E)), t);  // t <= 0x5E
  return _mm256_and_si256(v, keep);
}
// The 32 characters at p, 2 bytes apart, as bytes to q.
template <bool kBigEndian>
inline void SplitStep(const BYTE* p, BYTE* q) {
  const __m256i packed = _mm256_packus_epi16(WideChars<kBigEndian>(p), WideChars<kBigEndian>(p + 32));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_permute4x64_epi64(packed, 0xD8));
}
#elif defined(__SSE2__)
constexpr size_t kStep = 32;
template <bool kBigEndian>
inline __m128i WideChars(const BYTE* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if constexpr (kBigEndian) v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
  // t < 0x5F unsigned, as a signed compare with the top bits flipped.
  const __m128i t = _mm_xor_si128(_mm_sub_epi16(v, _mm_set1_epi16(0x20)), _mm_set1_epi16(-0x8000));
  const __m128i keep = _mm_cmplt_epi16(t, _mm_set1_epi16(-0x8000 + 0x5F));
  return _mm_and_si128(v, keep);
}
template <bool kBigEndian>
inline void SplitStep(const BYTE* p, BYTE* q) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_packus_epi16(WideChars<kBigEndian>(p), WideChars<kBigEndian>(p + 16)));
}
#else
constexpr size_t kStep = 0;
#endif

template <bool kBigEndian>
void SplitWide(const BYTE* p, size_t n, BYTE* pEven, BYTE* pOdd) {
  size_t i = 0;  // even
  if constexpr (kStep > 0) {
    // The odd lane's last character here needs the byte after the step.
    for (; i + kStep + 1 <= n; i += kStep) {
      SplitStep<kBigEndian>(p + i, pEven + i / 2);
      SplitStep<kBigEndian>(p + i + 1, pOdd + i / 2);
    }
  }
  for (; i + 1 < n; i += 2) {
    pEven[i / 2] = WideChar<kBigEndian>(p[i], p[i + 1]);
    if (i + 2 < n) pOdd[i / 2] = WideChar<kBigEndian>(p[i + 1], p[i + 2]);
  }
}

constexpr std::array<SplitFunction, 2> kWideSplits = {&SplitWide<false>, &SplitWide<true>};

}  // namespace
