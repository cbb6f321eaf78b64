/*
 * Reads a drop's paths: their count, one path's length, or a truncated copy of it; DragFinish
 * empties the list.
 */
#include "platform/ui/drop.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/internal/drop_object.h"

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch) {
  if (hDrop == nullptr) return 0;
  if (iFile == 0xFFFFFFFF) return static_cast<UINT>(hDrop->paths.size());
  if (iFile >= hDrop->paths.size()) return 0;
  const CString& path = hDrop->paths[iFile];
  const UINT nLength = static_cast<UINT>(path.GetLength());
  if (lpszFile == nullptr) return nLength;
  if (cch == 0) return 0;
  // Truncates to leave room for the terminator: with cch 5, a 9-character path copies 4.
  const UINT nCopied = std::min(nLength, cch - 1);
  std::memcpy(lpszFile, static_cast<LPCTSTR>(path), nCopied);
  lpszFile[nCopied] = '\0';
  return nCopied;
}

void DragFinish(HDROP hDrop) {
  if (hDrop) hDrop->paths.clear();
}
