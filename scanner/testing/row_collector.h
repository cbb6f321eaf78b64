// A row consumer that keeps the scan's rows as strings, for tests and fuzz
// targets to compare with what a scan should list.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "scanner/row_consumer.h"

// A row as the list shows it: offset text, run text.
using Rows = std::vector<std::pair<std::string, std::string>>;

// Collects the rows in the order they are taken; with nFailAt, a batch runs
// out of memory (CMemoryException) at the first row that starts there or
// later. A breach of the consumer's contract (Take on another thread than
// the one that made the collector, a row whose bFullWindow does not say
// whether it fills a window) aborts with a message.
class RowCollector : public CRowConsumer {
 public:
  explicit RowCollector(ULONGLONG nFailAt = ~0ull) : m_nFailAt(nFailAt) {}

  std::unique_ptr<CRowBatch> NewBatch() override;
  void Take(CRowBatch& batch) override;

  Rows m_rows;

 private:
  const ULONGLONG m_nFailAt;
  const std::thread::id m_caller = std::this_thread::get_id();
};
