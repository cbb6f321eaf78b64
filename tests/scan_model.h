// What a scan lists, written plainly, for the tests to compare with.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/win_types.h"
#include "scanner/printable.h"
#include "scanner/scan_row.h"
#include "scanner/text_encoding.h"
#include "scanner/testing/offset_text.h"
#include "scanner/testing/row_collector.h"

// Every maximal run of at least max(m, 1) printable bytes, as 4096-byte
// pieces ("..." after their offset) and then its rest, each at its own
// offset; nothing for m of 4096 or more. With nReadable, only the rows a
// reader learns of before a read fails there: a row needs its bytes, and
// one that does not fill a window the byte that ends it too.
inline Rows Model(const std::string& bytes, int m, size_t nReadable = std::string::npos);

// The same in any encoding, as the rule says it: a run may start at any
// byte; from a start, characters follow one after the other for as long as
// each is text, and the run ends before the first that is not, or where
// too few bytes are left for one. After a run, the next start tried is
// one byte past the start of the character that ended it; after a byte
// that starts no run, the next byte. A run of at least max(m, 1)
// characters is listed in pieces of 4096 characters, each at the offset
// of its first byte, with the characters' written bytes.
inline Rows Model(const std::string& bytes, int m, TextEncoding encoding, size_t nReadable = std::string::npos) {
  const size_t nWidth = encoding == TextEncoding::kLittleEndian16 || encoding == TextEncoding::kBigEndian16 ? 2 : 1;
  // The written byte of the character at i, or -1 when it is not text.
  auto text = [&](size_t i) -> int {
    const BYTE b0 = static_cast<BYTE>(bytes[i]);
    switch (encoding) {
      case TextEncoding::kSevenBit: return b0 >= 0x20 && b0 <= 0x7E ? b0 : -1;
      case TextEncoding::kEightBit: return b0 >= 0x20 && b0 != 0x7F ? b0 : -1;
      default: break;
    }
    const BYTE b1 = static_cast<BYTE>(bytes[i + 1]);
    const int value = encoding == TextEncoding::kLittleEndian16 ? b0 | b1 << 8 : b0 << 8 | b1;
    return value >= 0x20 && value <= 0x7E ? value : -1;
  };
  Rows rows;
  if (m >= kScanWindowSize) return rows;
  const size_t nMin = std::max(m, 1);
  size_t i = 0;
  while (i + nWidth <= bytes.size()) {
    std::string run;
    size_t e = i;  // the character that ends the run
    for (; e + nWidth <= bytes.size() && text(e) >= 0; e += nWidth) run += static_cast<char>(text(e));
    if (run.size() >= nMin) {
      for (size_t at = 0; at < run.size(); at += kScanWindowSize) {
        const size_t len = std::min<size_t>(kScanWindowSize, run.size() - at);
        const bool bFull = len == kScanWindowSize;
        const size_t nOffset = i + at * nWidth;
        if (nReadable != std::string::npos && nOffset + (len + (bFull ? 0 : 1)) * nWidth > nReadable) return rows;
        rows.emplace_back(std::string(OffsetText(nOffset, bFull)), run.substr(at, len));
      }
    }
    i = e + 1;
  }
  return rows;
}

inline Rows Model(const std::string& bytes, int m, size_t nReadable) {
  return Model(bytes, m, TextEncoding::kSevenBit, nReadable);
}

// Random bytes made of runs of every length, short ones most often, some
// longer than a window, between gaps of the bytes that end runs.
inline std::string RandomRuns(std::mt19937& rng, size_t size) {
  std::string bytes;
  while (bytes.size() < size) {
    int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    size_t run = kind < 14 ? std::uniform_int_distribution<size_t>(0, 24)(rng)
               : kind < 18 ? std::uniform_int_distribution<size_t>(0, 600)(rng)
                           : std::uniform_int_distribution<size_t>(3000, 13000)(rng);
    for (size_t k = 0; k < run; ++k) bytes += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(rng));
    size_t gap = std::uniform_int_distribution<size_t>(1, 6)(rng);
    for (size_t k = 0; k < gap; ++k) {
      const char gaps[] = {'\0', '\n', '\t', '\x7f', '\x80', '\xff'};
      bytes += gaps[std::uniform_int_distribution<int>(0, 5)(rng)];
    }
  }
  if (std::uniform_int_distribution<int>(0, 1)(rng)) bytes.resize(size);  // end inside a run
  return bytes;
}

// Random bytes for an encoding: runs of its characters of every length,
// short ones most often, some longer than a window; for two-byte
// encodings at either alignment, next to each other. Between them, bytes
// that end runs, characters that are almost text (a tab, 0x7F, a byte in
// the wrong half), and plain noise. No run is built longer than nLongest
// characters (noise may still join one to its neighbours).
inline std::string RandomText(std::mt19937& rng, size_t size, TextEncoding encoding, int nLongest = 13000) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const bool bWide = encoding == TextEncoding::kLittleEndian16 || encoding == TextEncoding::kBigEndian16;
  auto put = [&](std::string& s, int low, int high) {
    if (!bWide) {
      s += static_cast<char>(low);
    } else if (encoding == TextEncoding::kLittleEndian16) {
      s += {static_cast<char>(low), static_cast<char>(high)};
    } else {
      s += {static_cast<char>(high), static_cast<char>(low)};
    }
  };
  std::string bytes;
  while (bytes.size() < size) {
    const int kind = pick(0, 19);
    const int run = std::min(nLongest, kind < 14 ? pick(0, 24) : kind < 18 ? pick(0, 600) : pick(3000, 13000));
    for (int k = 0; k < run; ++k) {
      const int c = encoding == TextEncoding::kEightBit && pick(0, 3) == 0 ? pick(0x80, 0xFF) : pick(0x20, 0x7E);
      put(bytes, c, 0);
    }
    switch (pick(0, 3)) {
      case 0: {  // almost text
        const int lows[] = {'\t', 0x7F, 0x1F, 0x00, 0xFF, 'a'};
        put(bytes, lows[pick(0, 5)], bWide && pick(0, 1) ? pick(1, 0xFF) : 0);
        break;
      }
      case 1:  // noise
        for (int k = pick(1, 40); k > 0; --k) bytes += static_cast<char>(pick(0, 0xFF));
        break;
      default:  // bytes that end runs, and for two bytes a change of alignment
        for (int k = pick(bWide ? 0 : 1, 5); k > 0; --k) {
          const char gaps[] = {'\0', '\n', '\t', '\x7f', '\x01', '\x80', '\xff', 'A'};
          bytes += gaps[pick(0, encoding == TextEncoding::kEightBit ? 4 : 7)];
        }
    }
  }
  if (pick(0, 1)) bytes.resize(size);  // end inside a run
  return bytes;
}
