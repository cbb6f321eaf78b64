/*
 * Answers the table view's requests for cell text, header text and alignment from the bound
 * CListCtrl, and sets each cell's selection and focus state from the view's RowMarks.
 */
#include "platform/ui/internal/list_model.h"

#include <string_view>

#include "platform/core/resource_types.h"

namespace {

// Texts are bytes in the locale's encoding.
QString ToQString(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

int ColumnAlignment(int fmt) {
  // Only the two low bits are compared; any value other than right or center aligns left.
  switch (fmt & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

QVariant ListModel::data(const QModelIndex& index, int role) const {
  // Column() gives null for an invalid index or a column past either count, so such cells get an
  // empty variant.
  const CListCtrl::Column* pColumn = index.isValid() ? Column(index.column()) : nullptr;
  if (pColumn == nullptr) return {};
  switch (role) {
    // The text is read by the column's iSubItem, not by its position in the view.
    case Qt::DisplayRole: return ToQString(m_pList->Store().Text(index.row(), pColumn->iSubItem));
    case Qt::TextAlignmentRole: return ColumnAlignment(pColumn->fmt);
    default: return {};
  }
}

QVariant ListModel::headerData(int nSection, Qt::Orientation orientation, int role) const {
  // Vertical sections get nothing, since the view has no row header.
  const CListCtrl::Column* pColumn = orientation == Qt::Horizontal ? Column(nSection) : nullptr;
  if (pColumn == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(pColumn->strHeader.View());
    case Qt::TextAlignmentRole: return ColumnAlignment(pColumn->fmt);
    default: return {};
  }
}

void RowDelegate::initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(pOption, index);
  const bool bLabel = index.column() == 0;
  const int nRow = index.row();
  // The flags Qt set are overwritten for every cell, so columns other than 0 never show a
  // selection or focus mark.
  pOption->state.setFlag(QStyle::State_Selected,
                         bLabel && m_pView->ShowsSelection() && m_pView->IsRowSelected(nRow));
  pOption->state.setFlag(QStyle::State_HasFocus,
                         bLabel && m_pView->ShowsFocus() && m_pView->FocusRow() == nRow);
}
