// The runs that cross the borders between the pieces of a file, listed as
// the pieces come, in file order.
//
// A run that goes on into the next piece is open. Its rows that fill a
// whole window are listed as soon as their characters are in; the rest,
// once the run ends, when the run is long enough. The text of a row that
// spans a border is copied (no more than a window's worth); every other
// row is handed on as a view into the piece's lane. A stitcher follows one
// lane of characters through the file: for a two-byte encoding, those that
// start at even offsets, or those that start at odd ones.
#pragma once

#include "scanner/piece_scan.h"

class CRunStitcher {
 public:
  explicit CRunStitcher(int nMinTextLength) : m_nMinTextLength(nMinTextLength) {}

  // The piece's lane, whose edges are e: its leading characters go on with
  // the open run, or open a run; the run is listed when it ends inside the
  // lane. An empty lane changes nothing. Rows go to batch.
  void Lead(const TextLane& lane, const PieceEdges& e, CRowBatch& batch);
  // The run that reaches the lane's end, after its inner runs were listed:
  // opens it. Nothing when the lane is one stretch of text (Lead carries it
  // on).
  void Trail(const TextLane& lane, const PieceEdges& e, CRowBatch& batch);
  // The file ended: lists the open run's rest.
  void Finish(CRowBatch& batch) { Close(batch); }

  // Each call adds at most two rows from copied bytes, one from each of
  // two buffers that take turns: every row stays valid until its batch is
  // handed over, as long as each call gets a batch of its own, handed over
  // before the next call.
 private:
  void Open(ULONGLONG nAt, int nWidth);
  void Append(const TextLane& lane, size_t i, size_t n, CRowBatch& batch);
  void Close(CRowBatch& batch);
  void AddCopy(CRowBatch& batch);

  const int m_nMinTextLength;
  bool m_bOpen = false;
  ULONGLONG m_nRowStart = 0;  // where the open run's unlisted characters start
  int m_nWidth = 1;           // the bytes of its characters
  size_t m_nRunLength = 0;    // characters of the open run so far
  char m_copies[2][kScanWindowSize];
  int m_nCopy = 0;            // the buffer in use
  size_t m_nCopied = 0;       // characters in it: the open run's unlisted ones
};
