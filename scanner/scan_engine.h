// The scan as a producer of rows: reads a file, or a stream of bytes, and
// hands the rows of its runs of text to a consumer, in file order.
//
// The rows are those of one reader going through the file from start to
// end in windows of kScanWindowSize characters (see piece_scan.h for the
// rule, text_lanes.h for the encodings).
// A regular file is read in pieces side by side on several threads; the
// runs that cross the pieces' borders are stitched together, so the rows
// are the same for any number of threads and any piece size.
#pragma once

#include <cstddef>

#include "platform/core/file.h"
#include "scanner/row_consumer.h"
#include "scanner/text_encoding.h"

struct ScanOptions {
  int nMinTextLength = 10;
  int nThreads = 0;        // 0: one per processor
  size_t nPieceSize = 0;   // bytes a thread reads at a time; 0: the default
  TextEncoding encoding = TextEncoding::kSevenBit;  // what counts as text
};

// Reads file to its end and hands every row to consumer, in file order.
// A file opened by path is read from its start, for as long as reads give
// bytes (so also past the length it had at the start); a stream from where
// it stands, its offsets counting from there.
//
// Runs synchronously: returns when the file has been read, and calls the
// consumer's Take on the calling thread only. A read error, or an
// exception from the consumer, is thrown once the rows before the failing
// position are handed over, and none after: as if one reader had gone
// through the file and met it. Memory exhaustion is thrown as
// CMemoryException.
void ScanRows(CFile& file, const ScanOptions& options, CRowConsumer& consumer);
