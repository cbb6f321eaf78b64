// What counts as text: runs of printable ASCII, bytes 0x20..0x7E. Every
// other byte ends a run.
#pragma once

#include <cstddef>

#include "platform/core/win_types.h"

inline bool IsPrintable(BYTE b) { return static_cast<BYTE>(b - 0x20) < 0x5F; }

// The index of the first byte in p[nFrom, nEnd) that is not printable, or nEnd.
size_t PrintableSpan(const BYTE* p, size_t nFrom, size_t nEnd);
