// A row of the scan: where a piece of a run of text starts in
// the file, its text, and whether it filled a whole scan window.
#pragma once

#include <string_view>

#include "platform/core/cstring.h"

// The longest text of a row; a longer run is listed in pieces this long.
constexpr int kScanWindowSize = 4096;

struct ScanRow {
  ULONGLONG nOffset = 0;
  std::string_view text;  // 1..kScanWindowSize bytes: the characters as written
  bool bFullWindow = false;
};

// The most bytes an offset text takes: 16 hexadecimal digits and "...".
constexpr int kMaxOffsetText = 19;

// Writes the offset text of a row that starts at nPosition to p, without a
// terminator, and answers the end: "%06X" of nPosition (upper-case
// hexadecimal, at least six digits), then "..." when bFullWindow. p must
// have room for kMaxOffsetText bytes.
char* WriteOffsetText(char* p, ULONGLONG nPosition, bool bFullWindow);
