#include "scanner/piece_scan.h"

#include <string_view>

#include "scanner/text_run.h"

PieceEdges FindPieceEdges(const BYTE* p, size_t n) {
  PieceEdges e;
  e.nLeading = PrintableSpan(p, 0, n);
  e.nTrailing = n;
  if (e.nLeading < n) {
    while (IsPrintable(p[e.nTrailing - 1])) --e.nTrailing;
  }
  return e;
}

void AddRunRows(const BYTE* p, size_t n, ULONGLONG nStart, CRowBatch& batch) {
  for (size_t at = 0; at < n; at += kScanWindowSize) {
    const size_t len = n - at < kScanWindowSize ? n - at : kScanWindowSize;
    batch.Add(ScanRow{nStart + at, std::string_view(reinterpret_cast<const char*>(p + at), len),
                      len == kScanWindowSize});
  }
}

void ListInnerRuns(const BYTE* p, const PieceEdges& e, ULONGLONG nStart, int nMinTextLength, CRowBatch& batch) {
  if (!ListsRuns(nMinTextLength)) return;
  // Every run in between is whole: byte nLeading and byte nTrailing - 1 are
  // not printable. FindTextRun on a stretch that ends in such a byte finds
  // exactly the next run of at least the minimum, as none reaches its end.
  const BYTE* pAt = p + e.nLeading;
  const BYTE* pEnd = p + e.nTrailing;
  int len;
  while (const BYTE* pRun = FindTextRun(pAt, pEnd, len, nMinTextLength)) {
    AddRunRows(pRun, len, nStart + (pRun - p), batch);
    pAt = pRun + len + 1;  // past the byte that ended it
  }
}
