// The scan of one piece of a file, apart from its neighbours.
//
// A run of text is listed when it is at least max(m, 1) characters long,
// m being the minimum text length, and m is below kScanWindowSize; it is
// listed in pieces of kScanWindowSize characters, each a row of its own
// marked as having filled a window, then its rest, each at the offset of
// its first byte. A piece of the file is read as lanes of characters
// (text_lanes.h); a lane lists the runs that lie wholly inside it; the
// runs at its two ends may go on in the next piece and are left to
// CRunStitcher, which sees the pieces in order.
#pragma once

#include <cstddef>

#include "platform/core/win_types.h"
#include "scanner/row_consumer.h"
#include "scanner/text_lanes.h"

// Where the runs at a lane's ends lie.
struct PieceEdges {
  // The text characters the lane starts with: [0, nLeading). All of the
  // lane when it holds only text.
  size_t nLeading = 0;
  // Where the run that reaches the lane's end starts: [nTrailing, n), or n
  // when the last character is not text. n when nLeading is n.
  size_t nTrailing = 0;
};

// Whether a minimum text length lists anything at all, and the shortest
// run it lists.
inline bool ListsRuns(int nMinTextLength) { return nMinTextLength < kScanWindowSize; }
inline size_t ShortestListedRun(int nMinTextLength) { return nMinTextLength > 1 ? nMinTextLength : 1; }

PieceEdges FindPieceEdges(const TextLane& lane);

// Adds the rows of the listed runs that lie wholly between the edges of
// each of nLanes lanes, in file order, to batch. The runs of different
// lanes must not overlap in the file (characters that are text never do,
// in any encoding). Stops at the first exception from batch, with the rows
// before it added.
void ListInnerRuns(const TextLane* lanes, const PieceEdges* edges, int nLanes, int nMinTextLength, CRowBatch& batch);

// Adds the rows of the n text characters from character i of lane: pieces
// of kScanWindowSize characters and their rest.
void AddRunRows(const TextLane& lane, size_t i, size_t n, CRowBatch& batch);
