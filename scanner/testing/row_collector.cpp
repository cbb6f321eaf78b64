/*
 * Each batch turns its rows into offset and run strings as they are added, checks bFullWindow
 * against the row's length, and throws CMemoryException from the first row at or past m_nFailAt.
 * Take then moves a batch's strings onto the collector's list, on the creating thread only.
 */
#include "scanner/testing/row_collector.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/exception.h"
#include "scanner/scan_row.h"
#include "scanner/testing/offset_text.h"

namespace {

void Check(bool bHolds, const char* pszWhat) {
  if (bHolds) return;
  std::fprintf(stderr, "row collector: %s\n", pszWhat);
  std::abort();
}

struct Batch : CRowBatch {
  explicit Batch(ULONGLONG nFailAt) : m_nFailAt(nFailAt) {}
  void Add(const ScanRow& row) override {
    if (row.nOffset >= m_nFailAt) AfxThrowMemoryException();
    Check(row.bFullWindow == (row.text.size() == kScanWindowSize), "bFullWindow disagrees with the row's length");
    m_rows.emplace_back(std::string(OffsetText(row.nOffset, row.bFullWindow)), std::string(row.text));
  }
  const ULONGLONG m_nFailAt;
  Rows m_rows;
};

}  // namespace

std::unique_ptr<CRowBatch> RowCollector::NewBatch() { return std::make_unique<Batch>(m_nFailAt); }

void RowCollector::Take(CRowBatch& batch) {
  Check(std::this_thread::get_id() == m_caller, "Take on another thread");
  // The cast assumes the batch came from this collector's NewBatch, which makes only Batch
  // objects.
  for (auto& row : static_cast<Batch&>(batch).m_rows) m_rows.push_back(std::move(row));
}
