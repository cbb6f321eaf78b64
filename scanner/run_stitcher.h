// The runs that cross the borders between the pieces of a file, listed as
// the pieces come, in file order.
//
// A run that goes on into the next piece is open. Its rows that fill a
// whole window are listed as soon as their bytes are in; the rest, once
// the run ends, when the run is long enough. Bytes of a row that spans a
// border are copied (no more than a window's worth); every other row is
// handed on as a view into the piece.
#pragma once

#include "scanner/piece_scan.h"

class CRunStitcher {
 public:
  explicit CRunStitcher(int nMinTextLength) : m_nMinTextLength(nMinTextLength) {}

  // The piece p[0, n) at nStart, whose edges are e: its leading bytes go on
  // with the open run, or open a run; the run is listed when it ends inside
  // the piece. Rows go to batch.
  void Lead(const BYTE* p, size_t n, const PieceEdges& e, ULONGLONG nStart, CRowBatch& batch);
  // The run that reaches the piece's end, after its inner runs were listed:
  // opens it. Nothing when the piece is one printable stretch (Lead carries
  // it on).
  void Trail(const BYTE* p, size_t n, const PieceEdges& e, ULONGLONG nStart, CRowBatch& batch);
  // The file ended: lists the open run's rest.
  void Finish(CRowBatch& batch) { Close(batch); }

  // Each call adds at most two rows from copied bytes, one from each of
  // two buffers that take turns: every row stays valid until its batch is
  // handed over, as long as each call gets a batch of its own, handed over
  // before the next call.
 private:
  void Open(ULONGLONG nAt);
  void Append(const BYTE* p, size_t n, CRowBatch& batch);
  void Close(CRowBatch& batch);
  void AddCopy(CRowBatch& batch);

  const int m_nMinTextLength;
  bool m_bOpen = false;
  ULONGLONG m_nRowStart = 0;  // where the open run's unlisted bytes start
  size_t m_nRunLength = 0;    // bytes of the open run so far
  char m_copies[2][kScanWindowSize];
  int m_nCopy = 0;            // the buffer in use
  size_t m_nCopied = 0;       // bytes in it: the open run's unlisted ones
};
