// CListCtrl: a report-view list control, its rows held in a RowStore.
//
// The control works headless: the scan, Find and the export use it without
// any window. A window that shows it attaches a CListView and is told of
// every change through it; it reads the rows straight from the store, which
// only the control changes: the selection too is edited through the control.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/row_store.h"

// Item and column descriptions, as the list's operations take them.
enum : UINT { LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004, LVIF_STATE = 0x0008 };
enum : UINT { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002 };
enum : UINT { LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004, LVCF_SUBITEM = 0x0008 };
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
enum : int { LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2 };

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

// The rows a selection edit reached: nFirst..nLast, inclusive. Rows
// outside it kept their flags; a row inside may have had its flag already
// (Find's span runs from the first row it added to the last). An edit that
// may reach every row (select all, select none) spans All(), whatever the
// count.
struct RowSpan {
  int nFirst = 0;
  int nLast = -1;
  static constexpr RowSpan All() { return {0, INT_MAX}; }
  bool operator==(const RowSpan&) const = default;
};

// What a window showing the list is told. Calls come in bursts (a scan
// appends a million rows without a pause); a view should note them and
// catch up when it next paints.
class CListView {
 public:
  virtual ~CListView() = default;
  virtual void OnColumnsChanged() = 0;
  virtual void OnRowsChanged() = 0;       // rows added, changed or removed
  // Rows' selected flags changed, by the program or by another view.
  virtual void OnSelectionChanged(RowSpan rows) = 0;
  // The focus mark moved from nOld to nNew (-1: no row).
  virtual void OnFocusChanged(int nOld, int nNew) = 0;
  virtual void OnColumnWidthChanged(int nCol, int cx) = 0;  // cx may be LVSCW_*
  virtual void OnMove(int x, int y, int cx, int cy, BOOL bRepaint) = 0;
  // The list is going away; the view must forget it.
  virtual void OnListDestroyed() {}
};

class CListCtrl {
 public:
  struct Column {
    CString strHeader;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    int iSubItem = 0;
  };

  CListCtrl() = default;
  CListCtrl(const CListCtrl&) = delete;
  CListCtrl& operator=(const CListCtrl&) = delete;
  ~CListCtrl();

  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  // The width travels as a 16-bit value: cx's low 16 bits, read back signed,
  // so -1 and -2 ask to fit the column to its contents and to its header.
  BOOL SetColumnWidth(int nCol, int cx);
  int GetColumnWidth(int nCol) const;
  // Records a width the view gave a column (the user dragged its edge, or a
  // fit to contents); the view is not told again.
  void NoteColumnWidth(int nCol, int cx);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const Column& GetColumn(int nCol) const { return m_columns[nCol]; }

  BOOL DeleteAllItems();
  int GetItemCount() const { return m_rows.Count(); }
  // Inserts a row before pItem->iItem (clamped to the count) with its text
  // and state; answers the new row's index, or -1.
  int InsertItem(const LVITEM* pItem);
  // Appends the segment's rows after the last, unselected; the segment is
  // left empty.
  void AppendRows(RowSegment& segment);
  // Sets a row's text (LVIF_TEXT, for iSubItem) and state bits (LVIF_STATE,
  // the bits of stateMask); other rows are left alone.
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR pszText);
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  // The whole text of a row's column.
  CString GetItemText(int nItem, int nSubItem) const;
  // The same without a copy, valid until the list changes.
  std::string_view GetItemTextView(int nItem, int nSubItem) const { return m_rows.Text(nItem, nSubItem); }
  UINT GetItemState(int nItem, UINT nMask) const;
  int GetSelectedCount() const;

  // The selection's edits. Each changes only the rows it names, leaves the
  // focus alone, and tells every view but pFrom (the view whose user made
  // the edit, which shows it already) which rows changed. Rows past the
  // list's end are ignored.
  //
  // One row:
  void SetItemSelected(int nItem, bool bSelected, const CListView* pFrom = nullptr);
  // Rows nFirst..nLast:
  void SetRangeSelected(int nFirst, int nLast, bool bSelected, const CListView* pFrom = nullptr);
  // Every row, or none:
  void SelectAll(const CListView* pFrom = nullptr);
  void ClearSelection(const CListView* pFrom = nullptr);
  // Rows nFirst..nLast take their flags from pWords, which hold the
  // selection's words from word nFirst / 64 on: row r in bit r % 64 of
  // pWords[r / 64 - nFirst / 64]. (A gesture put back, or toggled.)
  void SetSelectionBits(int nFirst, int nLast, const uint64_t* pWords, const CListView* pFrom = nullptr);
  // Adds rows to the selection: row r when bit r % 64 of pWords[r / 64] is
  // set, for the rows of the nWords words. (Find's.)
  void AddToSelection(const uint64_t* pWords, int nWords);

  // The row that holds the focus mark, or -1.
  int GetFocusItem() const { return m_nFocus; }
  // Moves the focus mark to nItem (-1: to no row), telling every view but pFrom.
  void SetFocusItem(int nItem, const CListView* pFrom = nullptr);

  void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);

  // The views showing this list; each is told of every change (but those
  // of its own making) until it is detached.
  void AttachView(CListView* pView);
  void DetachView(CListView* pView);
  const std::vector<CListView*>& Views() const { return m_views; }
  // The first view attached, or none.
  CListView* GetView() const { return m_views.empty() ? nullptr : m_views.front(); }
  // The rows, texts and selection, to read; the control alone changes them.
  const RowStore& Store() const { return m_rows; }

 private:
  // Calls (view->*pfn)(args...) on every view but pFrom.
  template <class... Params, class... Args>
  void Notify(const CListView* pFrom, void (CListView::*pfn)(Params...), Args... args) const {
    for (size_t i = 0; i < m_views.size(); ++i) {
      if (m_views[i] != pFrom) (m_views[i]->*pfn)(args...);
    }
  }
  // Clamps rows nFirst..nLast to the list; false when none is left.
  bool ClampRows(int& nFirst, int& nLast) const;

  std::vector<Column> m_columns;
  RowStore m_rows;
  int m_nFocus = -1;
  std::vector<CListView*> m_views;
};
