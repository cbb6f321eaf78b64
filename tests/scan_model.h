// What a scan lists, written plainly, for the tests to compare with.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "scanner/printable.h"
#include "scanner/scan_row.h"
#include "scanner/testing/offset_text.h"
#include "scanner/testing/row_collector.h"

// Every maximal run of at least max(m, 1) printable bytes, as 4096-byte
// pieces ("..." after their offset) and then its rest, each at its own
// offset; nothing for m of 4096 or more. With nReadable, only the rows a
// reader learns of before a read fails there: a row needs its bytes, and
// one that does not fill a window the byte that ends it too.
inline Rows Model(const std::string& bytes, int m, size_t nReadable = std::string::npos) {
  Rows rows;
  if (m >= kScanWindowSize) return rows;
  const size_t nMin = std::max(m, 1);
  size_t i = 0;
  while (i < bytes.size()) {
    if (!IsPrintable(static_cast<BYTE>(bytes[i]))) { ++i; continue; }
    size_t e = i;
    while (e < bytes.size() && IsPrintable(static_cast<BYTE>(bytes[e]))) ++e;
    if (e - i >= nMin) {
      for (size_t at = i; at < e; at += kScanWindowSize) {
        const size_t len = std::min<size_t>(kScanWindowSize, e - at);
        const bool bFull = len == kScanWindowSize;
        if (nReadable != std::string::npos && at + len + (bFull ? 0 : 1) > nReadable) return rows;
        rows.emplace_back(std::string(OffsetText(at, bFull)), bytes.substr(at, len));
      }
    }
    i = e;
  }
  return rows;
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
