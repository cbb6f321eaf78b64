// Where a scan's rows go. The scan reads a file in pieces, on several
// threads; the rows of each piece are collected into a batch on the thread
// that scanned it, and the batches are handed to the consumer in file
// order, on the thread that runs the scan. So a consumer can do its
// per-row work (formatting, storing) side by side, and its ordered work
// (writing, joining) alone.
#pragma once

#include <memory>

#include "scanner/scan_row.h"

// The rows of one piece of the file, in file order.
class CRowBatch {
 public:
  virtual ~CRowBatch() = default;
  // Adds a row. Its text stays valid until the batch is handed over (its
  // Take has returned), so a batch may keep the view rather than a copy.
  // May throw (memory exhaustion); the rows added before stay.
  virtual void Add(const ScanRow& row) = 0;
};

class CRowConsumer {
 public:
  virtual ~CRowConsumer() = default;
  // An empty batch; called on any of the scan's threads, at any time.
  virtual std::unique_ptr<CRowBatch> NewBatch() = 0;
  // Takes the rows of a batch that NewBatch made; called on the thread
  // that runs the scan, once per batch, in file order.
  virtual void Take(CRowBatch& batch) = 0;
};
