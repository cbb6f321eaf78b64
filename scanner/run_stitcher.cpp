#include "scanner/run_stitcher.h"

#include <cstring>
#include <string_view>

void CRunStitcher::Open(ULONGLONG nAt) {
  m_bOpen = true;
  m_nRowStart = nAt;
  m_nRunLength = 0;
  m_nCopied = 0;
}

void CRunStitcher::AddCopy(CRowBatch& batch) {
  batch.Add(ScanRow{m_nRowStart, std::string_view(m_copies[m_nCopy], m_nCopied), m_nCopied == kScanWindowSize});
  m_nRowStart += m_nCopied;
  m_nCopy ^= 1;
  m_nCopied = 0;
}

// Adds n printable bytes to the open run and lists the windows they fill.
void CRunStitcher::Append(const BYTE* p, size_t n, CRowBatch& batch) {
  if (n == 0) return;
  const bool bLists = ListsRuns(m_nMinTextLength);
  m_nRunLength += n;
  if (m_nCopied > 0) {
    const size_t nTake = n < kScanWindowSize - m_nCopied ? n : kScanWindowSize - m_nCopied;
    std::memcpy(m_copies[m_nCopy] + m_nCopied, p, nTake);
    m_nCopied += nTake;
    p += nTake;
    n -= nTake;
    if (m_nCopied < kScanWindowSize) return;
    if (bLists) {
      AddCopy(batch);
    } else {
      m_nRowStart += m_nCopied;
      m_nCopied = 0;
    }
  }
  // Whole windows straight from the piece; the rest is copied.
  const size_t nWhole = n / kScanWindowSize * kScanWindowSize;
  if (bLists && nWhole > 0) AddRunRows(p, nWhole, m_nRowStart, batch);
  m_nRowStart += nWhole;
  std::memcpy(m_copies[m_nCopy], p + nWhole, n - nWhole);
  m_nCopied = n - nWhole;
}

void CRunStitcher::Close(CRowBatch& batch) {
  if (!m_bOpen) return;
  m_bOpen = false;
  if (m_nCopied > 0 && ListsRuns(m_nMinTextLength) && m_nRunLength >= ShortestListedRun(m_nMinTextLength)) {
    AddCopy(batch);
  }
  m_nCopied = 0;
}

void CRunStitcher::Lead(const BYTE* p, size_t n, const PieceEdges& e, ULONGLONG nStart, CRowBatch& batch) {
  if (!m_bOpen && e.nLeading > 0) Open(nStart);
  if (!m_bOpen) return;
  Append(p, e.nLeading, batch);
  if (e.nLeading < n) Close(batch);
}

void CRunStitcher::Trail(const BYTE* p, size_t n, const PieceEdges& e, ULONGLONG nStart, CRowBatch& batch) {
  if (e.nLeading == n || e.nTrailing == n) return;
  Open(nStart + e.nTrailing);
  Append(p + e.nTrailing, n - e.nTrailing, batch);
}
