#include "scanner/piece_scan.h"

#include <string_view>

#include "scanner/text_run.h"

PieceEdges FindPieceEdges(const TextLane& lane) {
  PieceEdges e;
  e.nLeading = PrintableSpan(lane.pClass, 0, lane.n);
  e.nTrailing = lane.n;
  if (e.nLeading < lane.n) {
    while (IsPrintable(lane.pClass[e.nTrailing - 1])) --e.nTrailing;
  }
  return e;
}

void AddRunRows(const TextLane& lane, size_t i, size_t n, CRowBatch& batch) {
  for (size_t at = 0; at < n; at += kScanWindowSize) {
    const size_t len = n - at < kScanWindowSize ? n - at : kScanWindowSize;
    batch.Add(ScanRow{lane.Offset(i + at), std::string_view(reinterpret_cast<const char*>(lane.pText + i + at), len),
                      len == kScanWindowSize});
  }
}

namespace {

// The listed runs of one lane between its edges, one at a time.
class InnerRuns {
 public:
  InnerRuns(const TextLane& lane, const PieceEdges& e, int nMinTextLength)
      : m_lane(lane), m_pAt(lane.pClass + e.nLeading), m_pEnd(lane.pClass + e.nTrailing), m_nMin(nMinTextLength) {
    Next();
  }

  bool Done() const { return m_pRun == nullptr; }
  ULONGLONG Offset() const { return m_lane.Offset(m_pRun - m_lane.pClass); }
  // Adds the current run's rows and moves to the next run.
  void List(CRowBatch& batch) {
    AddRunRows(m_lane, m_pRun - m_lane.pClass, m_nLength, batch);
    m_pAt = m_pRun + m_nLength + 1;  // past the character that ended it
    Next();
  }

 private:
  // Every run in between is whole: character nLeading and character
  // nTrailing - 1 are not text. FindTextRun on a stretch that ends in such
  // a character finds exactly the next run of at least the minimum, as
  // none reaches its end.
  void Next() {
    int len = 0;
    m_pRun = m_pAt < m_pEnd ? FindTextRun(m_pAt, m_pEnd, len, m_nMin) : nullptr;
    m_nLength = len;
  }

  const TextLane& m_lane;
  const BYTE* m_pAt;
  const BYTE* const m_pEnd;
  const int m_nMin;
  const BYTE* m_pRun = nullptr;
  size_t m_nLength = 0;
};

}  // namespace

void ListInnerRuns(const TextLane* lanes, const PieceEdges* edges, int nLanes, int nMinTextLength, CRowBatch& batch) {
  if (!ListsRuns(nMinTextLength)) return;
  if (nLanes == 1) {
    for (InnerRuns runs(lanes[0], edges[0], nMinTextLength); !runs.Done();) runs.List(batch);
    return;
  }
  // Two lanes: their runs in turn, the one that starts first before the other.
  InnerRuns a(lanes[0], edges[0], nMinTextLength);
  InnerRuns b(lanes[1], edges[1], nMinTextLength);
  while (!a.Done() || !b.Done()) {
    InnerRuns& first = b.Done() || (!a.Done() && a.Offset() < b.Offset()) ? a : b;
    first.List(batch);
  }
}
