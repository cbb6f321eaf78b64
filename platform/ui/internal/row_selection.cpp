/*
 * Applies selection gestures to a list control's selection words. Apply saves the words covering
 * each touched range before changing them, so that Revert can restore the pending gesture.
 * ClearAll and Commit discard what was saved.
 */
#include "platform/ui/internal/row_selection.h"

#include <algorithm>

#include "platform/core/list_ctrl.h"

void RowSelection::ClearAll(CListCtrl& list) {
  list.ClearSelection(m_pFrom);
  m_pending.clear();
}

void RowSelection::Revert(CListCtrl& list) {
  // Latest first, so that rows saved twice end with their oldest flags.
  for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
    list.SetSelectionBits(it->nFirst, it->nLast, it->words.data(), m_pFrom);
  }
  m_pending.clear();
}

void RowSelection::Apply(CListCtrl& list, int nFirst, int nLast, Op op) {
  nFirst = std::max(nFirst, 0);
  // On an empty list nLast becomes -1, so the range is empty and nothing is saved.
  nLast = std::min(nLast, list.GetItemCount() - 1);
  if (nFirst > nLast) return;
  const auto& selected = list.Store().SelectionWords();
  // Whole 64-bit words are saved: rows 70..130 save words 1..2, since row r sits in word r >> 6.
  Saved saved{nFirst, nLast, std::vector<uint64_t>(selected.begin() + (nFirst >> 6), selected.begin() + (nLast >> 6) + 1)};
  switch (op) {
    case Op::Select:
    case Op::Deselect:
      list.SetRangeSelected(nFirst, nLast, op == Op::Select, m_pFrom);
      break;
    case Op::Toggle: {
      std::vector<uint64_t> words = saved.words;
      for (uint64_t& word : words) word = ~word;  // the list takes the range's bits alone
      list.SetSelectionBits(nFirst, nLast, words.data(), m_pFrom);
      break;
    }
  }
  m_pending.push_back(std::move(saved));
}
