/*
 * Follows runs of text across piece borders for one lane. Lead carries on the open run with a
 * lane's leading text, or opens one, and closes it where it ends. Trail opens the run that reaches
 * the lane's end, and Finish closes the last one. Append lists each filled window at once, copying
 * characters that span a border into two buffers that take turns.
 */
#include "scanner/run_stitcher.h"

#include <cstring>
#include <string_view>

void CRunStitcher::Open(ULONGLONG nAt, int nWidth) {
  m_bOpen = true;
  m_nRowStart = nAt;
  m_nWidth = nWidth;
  m_nRunLength = 0;
  m_nCopied = 0;
}

void CRunStitcher::AddCopy(CRowBatch& batch) {
  batch.Add(ScanRow{m_nRowStart, std::string_view(m_copies[m_nCopy], m_nCopied), m_nCopied == kScanWindowSize});
  m_nRowStart += m_nCopied * m_nWidth;
  // Switch buffers so the view just added stays intact while the next characters are copied in.
  m_nCopy ^= 1;
  m_nCopied = 0;
}

// Adds the n text characters from character i of lane to the open run and
// lists the windows they fill.
void CRunStitcher::Append(const TextLane& lane, size_t i, size_t n, CRowBatch& batch) {
  if (n == 0) return;
  const BYTE* p = lane.pText + i;
  const bool bLists = ListsRuns(m_nMinTextLength);
  m_nRunLength += n;
  if (m_nCopied > 0) {
    // Top up the partial window first: with 4000 characters copied and n = 200, 96 complete the
    // window and the other 104 go on below.
    const size_t nTake = n < kScanWindowSize - m_nCopied ? n : kScanWindowSize - m_nCopied;
    std::memcpy(m_copies[m_nCopy] + m_nCopied, p, nTake);
    m_nCopied += nTake;
    p += nTake;
    i += nTake;
    n -= nTake;
    if (m_nCopied < kScanWindowSize) return;
    if (bLists) {
      AddCopy(batch);
    } else {
      m_nRowStart += m_nCopied * m_nWidth;
      m_nCopied = 0;
    }
  }
  // Whole windows straight from the lane; the rest is copied.
  const size_t nWhole = n / kScanWindowSize * kScanWindowSize;
  if (bLists && nWhole > 0) AddRunRows(lane, i, nWhole, batch);
  m_nRowStart += nWhole * m_nWidth;
  std::memcpy(m_copies[m_nCopy], p + nWhole, n - nWhole);
  m_nCopied = n - nWhole;
}

void CRunStitcher::Close(CRowBatch& batch) {
  if (!m_bOpen) return;
  m_bOpen = false;
  // Filled windows were already listed, as listing requires a minimum below the window size; only
  // the rest waits for the run's length check.
  if (m_nCopied > 0 && ListsRuns(m_nMinTextLength) && m_nRunLength >= ShortestListedRun(m_nMinTextLength)) {
    AddCopy(batch);
  }
  m_nCopied = 0;
}

void CRunStitcher::Lead(const TextLane& lane, const PieceEdges& e, CRowBatch& batch) {
  if (!m_bOpen && e.nLeading > 0) Open(lane.nStart, lane.nWidth);
  if (!m_bOpen) return;
  Append(lane, 0, e.nLeading, batch);
  if (e.nLeading < lane.n) Close(batch);
}

void CRunStitcher::Trail(const TextLane& lane, const PieceEdges& e, CRowBatch& batch) {
  if (e.nLeading == lane.n || e.nTrailing == lane.n) return;
  Open(lane.Offset(e.nTrailing), lane.nWidth);
  Append(lane, e.nTrailing, lane.n - e.nTrailing, batch);
}
