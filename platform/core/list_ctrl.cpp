/*
 * CListCtrl's operations each edit the column list, the row store m_rows or the focus index, then
 * tell the attached views through Notify, skipping the view named as pFrom. Row and selection
 * edits clamp or check indexes against the row count before the store is touched, and the focus
 * index is moved along when a row is inserted before it and reset when all rows go.
 */
#include "platform/core/list_ctrl.h"

#include <algorithm>
#include <bit>
#include <utility>

CListCtrl::~CListCtrl() {
  // A view may detach itself when told.
  const std::vector<CListView*> views = m_views;
  for (CListView* pView : views) pView->OnListDestroyed();
}

void CListCtrl::AttachView(CListView* pView) {
  // Null and an already attached view are ignored, so each view is told of a change once.
  if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end()) m_views.push_back(pView);
}

void CListCtrl::DetachView(CListView* pView) { std::erase(m_views, pView); }

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  if (pColumn == nullptr || nCol < 0) return -1;
  // A column past the end is appended: with 3 columns, nCol 7 becomes 3.
  if (nCol > GetColumnCount()) nCol = GetColumnCount();
  Column column;
  if (pColumn->mask & LVCF_TEXT) column.strHeader = pColumn->pszText;
  if (pColumn->mask & LVCF_FMT) column.fmt = pColumn->fmt;
  if (pColumn->mask & LVCF_WIDTH) column.cx = pColumn->cx;
  if (pColumn->mask & LVCF_SUBITEM) column.iSubItem = pColumn->iSubItem;
  m_columns.insert(m_columns.begin() + nCol, column);
  Notify(nullptr, &CListView::OnColumnsChanged);
  return nCol;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  // Worked values: cx 0xFFFF reads back as -1 (LVSCW_AUTOSIZE), and 70000 as 4464. Negative values
  // are not stored; they only reach the views.
  const int cxSent = static_cast<int16_t>(static_cast<uint16_t>(cx & 0xffff));
  if (cxSent >= 0) m_columns[nCol].cx = cxSent;
  Notify(nullptr, &CListView::OnColumnWidthChanged, nCol, cxSent);
  return TRUE;
}

void CListCtrl::NoteColumnWidth(int nCol, int cx) {
  if (nCol >= 0 && nCol < GetColumnCount() && cx >= 0) m_columns[nCol].cx = cx;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_columns[nCol].cx : 0;
}

BOOL CListCtrl::DeleteAllItems() {
  m_rows.Clear();
  // No row is left to hold the focus.
  m_nFocus = -1;
  Notify(nullptr, &CListView::OnRowsChanged);
  return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
  if (pItem == nullptr || pItem->iItem < 0) return -1;
  std::string_view text;
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText) text = pItem->pszText;
  int nRow = m_rows.Insert(pItem->iItem, text);
  // A row inserted at or before the focus pushes it down: focus 5, new row at 2, focus becomes 6.
  if (m_nFocus >= nRow) ++m_nFocus;
  // The state is applied after the insert so that SetItemState's range check sees the new row; it
  // tells the views on its own.
  if (pItem->mask & LVIF_STATE) SetItemState(nRow, pItem->state, pItem->stateMask);
  Notify(nullptr, &CListView::OnRowsChanged);
  return nRow;
}

void CListCtrl::AppendRows(RowSegment& segment) {
  if (segment.Count() == 0) return;
  // The views hear of the rows that were added, also when the store
  // could not take them all.
  struct Notifier {
    const CListCtrl& list;
    // This runs in the destructor, so it also runs when Append throws after storing part of the
    // segment.
    ~Notifier() { list.Notify(nullptr, &CListView::OnRowsChanged); }
  } notify{*this};
  m_rows.Append(segment);
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  if (pItem == nullptr || pItem->iItem < 0 || pItem->iItem >= GetItemCount()) return FALSE;
  if (pItem->mask & LVIF_TEXT) {
    // A null text is stored as empty.
    m_rows.SetText(pItem->iItem, pItem->iSubItem, pItem->pszText ? pItem->pszText : "");
    Notify(nullptr, &CListView::OnRowsChanged);
  }
  if (pItem->mask & LVIF_STATE) SetItemState(pItem->iItem, pItem->state, pItem->stateMask);
  return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR pszText) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(pszText);
  return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  if (nItem < 0 || nItem >= GetItemCount()) return FALSE;
  if (nMask & LVIS_SELECTED) SetItemSelected(nItem, (nState & LVIS_SELECTED) != 0);
  if (nMask & LVIS_FOCUSED) {
    // Clearing the focus bit moves the focus only when this row holds it.
    if (nState & LVIS_FOCUSED) SetFocusItem(nItem);
    else if (m_nFocus == nItem) SetFocusItem(-1);
  }
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  return CString(m_rows.Text(nItem, nSubItem));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  if (nItem < 0 || nItem >= GetItemCount()) return 0;
  UINT nState = 0;
  if (m_rows.IsSelected(nItem)) nState |= LVIS_SELECTED;
  if (m_nFocus == nItem) nState |= LVIS_FOCUSED;
  return nState & nMask;
}

int CListCtrl::GetSelectedCount() const {
  int n = 0;
  // Each set bit of the selection words counts as one selected row.
  for (uint64_t word : m_rows.SelectionWords()) n += std::popcount(word);
  return n;
}

bool CListCtrl::ClampRows(int& nFirst, int& nLast) const {
  nFirst = std::max(nFirst, 0);
  // With 10 rows, -3..100 becomes 0..9.
  nLast = std::min(nLast, GetItemCount() - 1);
  return nFirst <= nLast;
}

void CListCtrl::SetItemSelected(int nItem, bool bSelected, const CListView* pFrom) {
  // A row whose flag already matches causes no notification.
  if (nItem < 0 || nItem >= GetItemCount() || m_rows.IsSelected(nItem) == bSelected) return;
  m_rows.SetSelected(nItem, bSelected);
  Notify(pFrom, &CListView::OnSelectionChanged, RowSpan{nItem, nItem});
}

void CListCtrl::SetRangeSelected(int nFirst, int nLast, bool bSelected, const CListView* pFrom) {
  if (!ClampRows(nFirst, nLast)) return;
  m_rows.SetSelectedRange(nFirst, nLast, bSelected);
  Notify(pFrom, &CListView::OnSelectionChanged, RowSpan{nFirst, nLast});
}

void CListCtrl::SelectAll(const CListView* pFrom) {
  m_rows.SetSelectedRange(0, GetItemCount() - 1, true);
  Notify(pFrom, &CListView::OnSelectionChanged, RowSpan::All());
}

void CListCtrl::ClearSelection(const CListView* pFrom) {
  m_rows.ClearSelection();
  Notify(pFrom, &CListView::OnSelectionChanged, RowSpan::All());
}

void CListCtrl::SetSelectionBits(int nFirst, int nLast, const uint64_t* pWords, const CListView* pFrom) {
  const int nFirstGiven = nFirst;
  if (!ClampRows(nFirst, nLast)) return;
  // pWords is laid out from the given first row's word. When clamping moves nFirst, the pointer
  // skips the words now before it: a given nFirst of -70 (word -2) clamped to 0 skips 2 words.
  pWords += (nFirst >> 6) - (nFirstGiven >> 6);
  // Whole words between the first and the last; the bits of rows outside
  // the range stay.
  const int nFirstWord = nFirst >> 6;
  const int nWords = (nLast >> 6) - nFirstWord + 1;
  // The current words are copied so the bits outside nFirst..nLast can be kept and all words
  // written back in one call.
  std::vector<uint64_t> words(m_rows.SelectionWords().begin() + nFirstWord,
                              m_rows.SelectionWords().begin() + nFirstWord + nWords);
  for (int w = 0; w < nWords; ++w) {
    const int nWordFirst = (nFirstWord + w) * 64;
    const int nLow = std::max(nFirst, nWordFirst) - nWordFirst;
    const int nHigh = std::min(nLast, nWordFirst + 63) - nWordFirst;
    // Example: nLow 3 and nHigh 5 give 0x3F & ...F8 = 0x38, which covers bits 3 to 5.
    const uint64_t mask = (~uint64_t{0} >> (63 - nHigh)) & (~uint64_t{0} << nLow);
    words[w] = (words[w] & ~mask) | (pWords[w] & mask);
  }
  m_rows.SetSelectionWords(nFirstWord, words.data(), nWords);
  Notify(pFrom, &CListView::OnSelectionChanged, RowSpan{nFirst, nLast});
}

void CListCtrl::AddToSelection(const uint64_t* pWords, int nWords) {
  m_rows.AddSelectionWords(pWords, nWords);
  // The rows from the first bit set to the last.
  nWords = std::min(nWords, static_cast<int>(m_rows.SelectionWords().size()));
  int nFirstWord = 0, nLastWord = nWords - 1;
  while (nFirstWord < nWords && pWords[nFirstWord] == 0) ++nFirstWord;
  while (nLastWord > nFirstWord && pWords[nLastWord] == 0) --nLastWord;
  // All words zero: nothing was added, and no view is told.
  if (nFirstWord == nWords) return;
  // Example: words {0, 0x10, 0x1} span row 68 (word 1, bit 4) to row 128 (word 2, bit 0).
  RowSpan rows{nFirstWord * 64 + std::countr_zero(pWords[nFirstWord]), nLastWord * 64 + 63 - std::countl_zero(pWords[nLastWord])};
  // Set bits may name rows past the last, so the span is cut to the list.
  rows.nLast = std::min(rows.nLast, GetItemCount() - 1);
  if (rows.nFirst <= rows.nLast) Notify(nullptr, &CListView::OnSelectionChanged, rows);
}

void CListCtrl::SetFocusItem(int nItem, const CListView* pFrom) {
  // -1 clears the focus; a move to the row that already has it is not reported.
  if (nItem < -1 || nItem >= GetItemCount() || nItem == m_nFocus) return;
  const int nOld = std::exchange(m_nFocus, nItem);
  Notify(pFrom, &CListView::OnFocusChanged, nOld, nItem);
}

void CListCtrl::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
  // The control keeps no position; the views alone act on it.
  Notify(nullptr, &CListView::OnMove, x, y, cx, cy, bRepaint);
}
