/*
 * Turns scan rows into list rows: each batch formats a row's offset as text and appends it to a
 * segment backed by the calling thread's own arena; Take hands a finished segment to the list.
 */
#include "scanner/list_row_consumer.h"

namespace {

class SegmentBatch : public CRowBatch {
 public:
  explicit SegmentBatch(RowArena& arena) : m_segment(arena) {}

  void Add(const ScanRow& row) override {
    char szOffset[kMaxOffsetText];
    const char* pEnd = WriteOffsetText(szOffset, row.nOffset, row.bFullWindow);
    m_segment.Add(std::string_view(szOffset, pEnd - szOffset), row.text);
  }

  RowSegment m_segment;
};

}  // namespace

RowArena& CListRowConsumer::ArenaOfThisThread() {
  const std::thread::id id = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& [owner, arena] : m_arenas) {
    if (owner == id) return *arena;
  }
  // Arenas are held by unique_ptr, so a reference handed out earlier stays valid when m_arenas
  // grows.
  m_arenas.emplace_back(id, std::make_unique<RowArena>());
  return *m_arenas.back().second;
}

std::unique_ptr<CRowBatch> CListRowConsumer::NewBatch() {
  return std::make_unique<SegmentBatch>(ArenaOfThisThread());
}

// The cast expects a batch made by this consumer's NewBatch.
void CListRowConsumer::Take(CRowBatch& batch) { m_list.AppendRows(static_cast<SegmentBatch&>(batch).m_segment); }
