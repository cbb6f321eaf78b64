/*
 * Writes the digits backwards from the end of a 16-byte buffer, then pads them with '0' to six:
 * 0x1A gives "00001A".
 */
#include "scanner/scan_row.h"

#include <cstring>

char* WriteOffsetText(char* p, ULONGLONG nPosition, bool bFullWindow) {
  char szDigits[16];
  char* pDigit = szDigits + sizeof szDigits;
  do {
    *--pDigit = "0123456789ABCDEF"[nPosition & 0xF];
    nPosition >>= 4;
  } while (nPosition != 0);
  while (pDigit > szDigits + sizeof szDigits - 6) *--pDigit = '0';
  const size_t nDigits = szDigits + sizeof szDigits - pDigit;
  std::memcpy(p, pDigit, nDigits);
  p += nDigits;
  if (bFullWindow) {
    std::memcpy(p, "...", 3);
    p += 3;
  }
  return p;
}
