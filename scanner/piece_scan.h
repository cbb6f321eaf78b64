// The scan of one piece of a file, apart from its neighbours.
//
// A run of printable bytes is listed when it is at least max(m, 1) bytes
// long, m being the minimum text length, and m is below kScanWindowSize;
// it is listed in pieces of kScanWindowSize bytes, each a row of its own
// marked as having filled a window, then its rest, each at its own offset.
// A piece of the file lists the runs that lie wholly inside it; the runs
// at its two ends may go on in its neighbours and are left to
// CRunStitcher, which sees the pieces in order.
#pragma once

#include <cstddef>

#include "platform/core/win_types.h"
#include "scanner/row_consumer.h"

// Where the runs at a piece's ends lie.
struct PieceEdges {
  // The printable bytes the piece starts with: p[0, nLeading). All of the
  // piece when it holds only printable bytes.
  size_t nLeading = 0;
  // Where the run that reaches the piece's end starts: p[nTrailing, n),
  // or n when the last byte is not printable. n when nLeading is n.
  size_t nTrailing = 0;
};

// Whether a minimum text length lists anything at all, and the shortest
// run it lists.
inline bool ListsRuns(int nMinTextLength) { return nMinTextLength < kScanWindowSize; }
inline size_t ShortestListedRun(int nMinTextLength) { return nMinTextLength > 1 ? nMinTextLength : 1; }

PieceEdges FindPieceEdges(const BYTE* p, size_t n);

// Adds the rows of the listed runs that lie wholly between the piece's
// edges, p[e.nLeading, e.nTrailing), to batch. p[0] lies at nStart in the
// file. Stops at the first exception from batch, with the rows before it
// added.
void ListInnerRuns(const BYTE* p, const PieceEdges& e, ULONGLONG nStart, int nMinTextLength, CRowBatch& batch);

// Adds the rows of n printable bytes at nStart: pieces of kScanWindowSize
// and their rest.
void AddRunRows(const BYTE* p, size_t n, ULONGLONG nStart, CRowBatch& batch);
