// A scan's rows into a list control: the offset text in column 0, the run
// text in column 1. Each piece's rows are written as records on the thread
// that scanned it, and joined to the list in file order.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/list_ctrl.h"
#include "scanner/row_consumer.h"

class CListRowConsumer : public CRowConsumer {
 public:
  explicit CListRowConsumer(CListCtrl& list) : m_list(list) {}

  std::unique_ptr<CRowBatch> NewBatch() override;
  void Take(CRowBatch& batch) override;

 private:
  RowArena& ArenaOfThisThread();

  CListCtrl& m_list;
  std::mutex m_mutex;
  std::vector<std::pair<std::thread::id, std::unique_ptr<RowArena>>> m_arenas;
};
