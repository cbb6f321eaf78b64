// A piece of a file as its characters, one byte each whatever the
// encoding: what the piece scan and the stitcher read.
#pragma once

#include <array>
#include <cstddef>

#include "platform/core/win_types.h"
#include "scanner/text_encoding.h"

// Characters of a file that follow each other. pClass[i] is a printable
// byte (IsPrintable) exactly when character i is text, and pText[i] is the
// byte written for it; character i starts at file offset nStart + i * nWidth.
struct TextLane {
  const BYTE* pClass = nullptr;
  const BYTE* pText = nullptr;
  size_t n = 0;
  ULONGLONG nStart = 0;
  int nWidth = 1;

  ULONGLONG Offset(size_t i) const { return nStart + i * nWidth; }
};

// The room DecodeLanes needs beside n bytes.
constexpr size_t LaneScratchBytes(size_t n) { return n; }

// The lanes of the n bytes p[0, n), which lie at nStart in the file, read
// in encoding; answers how many it wrote to lanes (1 or 2), in the order of
// their first characters. One-byte encodings give one lane of n
// characters: s the bytes themselves, S the bytes with their classes in
// pScratch. Two-byte encodings give two in pScratch, the characters that
// start at p[0], p[2], ... and those that start at p[1], p[3], ...: only
// the characters whose two bytes are both in p, so not one that starts at
// p[n - 1]. pScratch holds LaneScratchBytes(n) bytes and outlives the lanes.
int DecodeLanes(TextEncoding encoding, const BYTE* p, size_t n, ULONGLONG nStart, BYTE* pScratch, TextLane lanes[2]);

// Splits n bytes of 16-bit characters into the characters that start at
// even and at odd indexes, (n / 2 and (n - 1) / 2 of them): each becomes
// its low byte when its value is 0x0020..0x007E, else 0x00.
using SplitFunction = void (*)(const BYTE* p, size_t n, BYTE* pEven, BYTE* pOdd);
// Little-endian [0] and big-endian [1], built for the baseline instruction
// set (wide_splits.cpp)...
const std::array<SplitFunction, 2>& WideSplitsBaseline();
#if defined(__x86_64__)
// ...and for AVX2 (wide_splits_avx2.cpp); call only where the processor
// has it.
const std::array<SplitFunction, 2>& WideSplitsAvx2();
#endif
