// The list view's model and delegate: a CListCtrl's rows and columns as
// Qt's view asks for them, and the selection and focus mark painted from the
// list's own flags.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "platform/core/list_ctrl.h"

// The list's rows and columns as Qt's view asks for them. The counts are the
// ones the view was last told; they trail the list's until the view catches up.
class ListModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  const CListCtrl* List() const { return m_pList; }
  int Rows() const { return m_nRows; }

  // Starts over from pList's rows and columns.
  void Reset(const CListCtrl* pList) {
    beginResetModel();
    m_pList = pList;
    m_nRows = pList ? pList->GetItemCount() : 0;
    m_nColumns = pList ? pList->GetColumnCount() : 0;
    endResetModel();
  }

  // Tells the view of the rows appended since it was last told, in one go.
  void AppendRows() {
    const int nRows = m_pList ? m_pList->GetItemCount() : 0;
    if (nRows <= m_nRows) return;
    beginInsertRows(QModelIndex(), m_nRows, nRows - 1);
    m_nRows = nRows;
    endInsertRows();
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_nRows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_nColumns; }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int nSection, Qt::Orientation orientation, int role) const override;

 private:
  const CListCtrl::Column* Column(int nCol) const {
    if (m_pList == nullptr || nCol < 0 || nCol >= m_nColumns || nCol >= m_pList->GetColumnCount()) return nullptr;
    return &m_pList->GetColumn(nCol);
  }

  const CListCtrl* m_pList = nullptr;
  int m_nRows = 0;
  int m_nColumns = 0;
};

// What RowDelegate asks of the view it paints: whether the selection and
// the focus mark show now, and which rows carry them.
class RowMarks {
 public:
  virtual bool ShowsSelection() const = 0;
  virtual bool ShowsFocus() const = 0;
  virtual bool IsRowSelected(int nRow) const = 0;
  virtual int FocusRow() const = 0;

 protected:
  ~RowMarks() = default;
};

// Paints the selection and the focus mark from the list: on column 0 only,
// as a report view without full-row selection does.
class RowDelegate final : public QStyledItemDelegate {
 public:
  RowDelegate(QObject* pParent, const RowMarks* pView) : QStyledItemDelegate(pParent), m_pView(pView) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& index) const override;

 private:
  const RowMarks* m_pView;
};
