#include "platform/ui/internal/selection_mirror.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/list_ctrl.h"
#include "platform/core/row_store.h"

namespace {

// The first row from nRow on, below nRows, whose selected flag is bSelected;
// nRows when there is none.
int NextRowWith(const std::vector<uint64_t>& words, int nRow, int nRows, bool bSelected) {
  while (nRow < nRows) {
    const size_t nWord = static_cast<size_t>(nRow) >> 6;
    uint64_t word = nWord < words.size() ? words[nWord] : 0;
    if (!bSelected) word = ~word;
    word &= ~uint64_t{0} << (nRow & 63);
    if (word != 0) return std::min(nRows, static_cast<int>(nWord << 6) + std::countr_zero(word));
    nRow = static_cast<int>((nWord + 1) << 6);
  }
  return nRows;
}

// When assistive tools start listening (Qt's bridge joins their bus a moment
// after start-up; later Qt versions also when a screen reader starts), every
// list view is told that its whole selection changed: it then mirrors the
// rows selected before.
class MirrorOnActivation final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool bActive) override {
    if (!bActive) return;
    for (QWidget* pWidget : QApplication::allWidgets()) {
      if (auto* pView = dynamic_cast<CListView*>(pWidget)) pView->OnSelectionChanged(RowSpan::All());
    }
  }
};

}  // namespace

std::vector<std::pair<int, int>> SelectedRuns(const std::vector<uint64_t>& words, int nRows) {
  std::vector<std::pair<int, int>> runs;
  for (int nFirst = NextRowWith(words, 0, nRows, true); nFirst < nRows;) {
    const int nEnd = NextRowWith(words, nFirst, nRows, false);
    runs.emplace_back(nFirst, nEnd - 1);
    nFirst = NextRowWith(words, nEnd, nRows, true);
  }
  return runs;
}

void MirrorSelection(QAbstractItemView* pView, QItemSelectionModel* pModel, const RowStore& rows, int nRows) {
  static MirrorOnActivation s_observer;
  static const bool s_bWatching = (QAccessible::installActivationObserver(&s_observer), true);
  (void)s_bWatching;
  if (!QAccessible::isActive()) return;
  const QAbstractItemModel* pItems = pModel->model();
  const int nColumns = pItems ? pItems->columnCount() : 0;
  nRows = pItems ? std::min(nRows, pItems->rowCount()) : 0;
  QItemSelection selection;
  if (nColumns > 0) {
    for (const auto& [nFirst, nLast] : SelectedRuns(rows.SelectionWords(), nRows)) {
      selection.append(QItemSelectionRange(pItems->index(nFirst, 0), pItems->index(nLast, nColumns - 1)));
    }
  }
  // Qt's own select, not the view's (which edits the list): emptied first,
  // then filled, so that Qt never compares two large selections.
  pModel->QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
  if (!selection.isEmpty()) pModel->QItemSelectionModel::select(selection, QItemSelectionModel::Select);
  // Qt's bridge turns the selection event of a cell into its "selected"
  // state change (later versions also turn "selection within" into the
  // table's selection change): the focus row's cell, and the first selected
  // row's, which Find may have selected far from the focus.
  QAccessibleEvent within(pView, QAccessible::SelectionWithin);
  QAccessible::updateAccessibility(&within);
  QAccessibleInterface* pTable = QAccessible::queryAccessibleInterface(pView);
  QAccessibleTableInterface* pCells = pTable ? pTable->tableInterface() : nullptr;
  if (pCells == nullptr) return;
  const int nFocus = pView->currentIndex().isValid() ? pView->currentIndex().row() : -1;
  const int nFirst = selection.isEmpty() ? -1 : selection.first().top();
  auto announce = [&](int nRow) {
    if (nRow < 0 || nRow >= nRows) return;
    if (QAccessibleInterface* pCell = pCells->cellAt(nRow, 0)) {
      QAccessibleEvent event(pCell, QAccessible::Selection);
      QAccessible::updateAccessibility(&event);
    }
  };
  announce(nFocus);
  if (nFirst != nFocus) announce(nFirst);
}
