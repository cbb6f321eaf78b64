/*
 * Wraps WriteOffsetText: writes into a stack buffer, then copies up to the returned end.
 */
#include "scanner/testing/offset_text.h"

#include "scanner/scan_row.h"

CString OffsetText(ULONGLONG nPosition, bool bFullWindow) {
  char szText[kMaxOffsetText];
  return CString(szText, static_cast<int>(WriteOffsetText(szText, nPosition, bFullWindow) - szText));
}
