#include "platform/ui/internal/list_view_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/list_ctrl.h"
#include "platform/core/resource_types.h"
#include "platform/ui/internal/list_model.h"
#include "platform/ui/internal/row_selection.h"
#include "platform/ui/internal/selection_mirror.h"
#include "platform/ui/internal/type_ahead_search.h"
#include "platform/ui/internal/window_site.h"
#include "platform/ui/internal/work_pump.h"

namespace {

using SelectionFlags = QItemSelectionModel::SelectionFlags;

// Rows a search by typing reads between two turns of the event loop.
constexpr int kSearchSliceRows = 1 << 16;

// A cell's text for its tooltip, as rich text in lines of at most
// nLineChars characters, broken at a blank where one is near the end; at
// most nMaxLines lines, the last one ending in an ellipsis where text is
// left out.
QString WrappedTip(const QString& text, int nLineChars, int nMaxLines) {
  QStringList lines;
  for (qsizetype nFirst = 0; nFirst < text.size();) {
    qsizetype nLength = std::min<qsizetype>(nLineChars, text.size() - nFirst);
    if (lines.size() + 1 == nMaxLines && nFirst + nLength < text.size()) {
      lines << text.mid(nFirst, nLineChars - 1).toHtmlEscaped() + QChar(0x2026);
      break;
    }
    if (nFirst + nLength < text.size()) {
      const qsizetype nBlank = text.lastIndexOf(u' ', nFirst + nLength - 1);
      if (nBlank > nFirst + nLength / 2) nLength = nBlank + 1 - nFirst;
    }
    lines << text.mid(nFirst, nLength).toHtmlEscaped();
    nFirst += nLength;
  }
  return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

class ListViewWidget;

// Qt's selection model, kept empty: the view's selection commands become
// the list control's selection edits instead, and its rows' flags are where
// Find and the export read them. Qt's ranges would cost a pair of
// persistent indexes per range and turn slow on the scattered selections
// Find makes.
class RowSelectionModel final : public QItemSelectionModel {
 public:
  RowSelectionModel(QAbstractItemModel* pModel, ListViewWidget* pView);

  void select(const QModelIndex& index, SelectionFlags command) override {
    select(QItemSelection(index, index), command);
  }
  void select(const QItemSelection& selection, SelectionFlags command) override;
  // A click on no row: the rows lose their selection, the focus row stays.
  void clear() override { select(QItemSelection(), Clear); }
  // The model was reset: Qt's current index goes, the bits stay.
  void reset() override {
    m_rows.Commit();
    const QSignalBlocker blocker(this);
    QItemSelectionModel::clear();
  }
  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override;

  // The selection changed by other means: the pending gesture is final.
  void Commit() { m_rows.Commit(); }
  // The next selection adds its range to the rows selected before, pending
  // gesture included (Ctrl+Shift+click), instead of replacing that gesture.
  void AddNextRange() { m_bAddNextRange = true; }

 private:
  ListViewWidget* m_pView;
  RowSelection m_rows;
  bool m_bAddNextRange = false;
};

// The report view. It is told of the list's changes through CListView,
// notes them, and catches up once at the next turn of the event loop (or
// before it paints or handles input): a scan appends a million rows and Find
// selects hundreds of thousands without a pause. A table view with rows of
// one fixed height builds no layout item per row (its hidden row header
// keeps a few bytes a row).
class ListViewWidget final : public QTableView, public CListView, public WindowSite, public RowMarks {
 public:
  ListViewWidget(QWidget* pParent, DWORD dwStyle);
  ~ListViewWidget() override {
    if (m_pList) m_pList->DetachView(this);
  }

  // WindowSite: a list view's window text is kept, not shown.
  CString Text() const override { return m_strText; }
  void SetText(LPCTSTR pszText) override { m_strText = pszText; }
  QWidget* ClientArea() override { return this; }

  void Bind(CListCtrl* pList);
  void CatchUp();

  CListCtrl* List() const { return m_pList; }
  // Rows the view knows of; the list may hold more (or fewer) until it catches up.
  int KnownRows() const { return std::min(m_pModel->Rows(), m_pList ? m_pList->GetItemCount() : 0); }
  bool IsRowSelected(int nRow) const override { return nRow >= 0 && nRow < KnownRows() && m_pList->Store().IsSelected(nRow); }
  int FocusRow() const override {
    const int nFocus = m_pList ? m_pList->GetFocusItem() : -1;
    return nFocus < KnownRows() ? nFocus : -1;
  }
  // The selection and the focus mark are shown while the list has the focus
  // (LVS_SHOWSELALWAYS shows the selection always).
  bool ShowsSelection() const override { return m_bShowSelAlways || hasFocus(); }
  bool ShowsFocus() const override { return hasFocus(); }

  // Qt's current row moved: it is the list's focus row.
  void OnCurrentRowChanged(int nRow);
  // The selection model edited the list's selection, which tells the other
  // views; this one shows it at its next catch-up.
  void OnOwnSelectionChange() {
    m_bSelectionChanged = true;
    Note();
  }

  void selectAll() override;
  QModelIndex indexAt(const QPoint& point) const override;
  void keyboardSearch(const QString& text) override;

 protected:
  // CListView
  void OnColumnsChanged() override {
    m_bColumnsChanged = true;
    Note();
  }
  void OnRowsChanged() override;
  void OnSelectionChanged(RowSpan rows) override;
  void OnFocusChanged(int nOld, int nNew) override;
  void OnColumnWidthChanged(int nCol, int cx) override;
  void OnMove(int x, int y, int cx, int cy, BOOL bRepaint) override;
  void OnListDestroyed() override {
    m_pList = nullptr;
    m_pModel->Reset(nullptr);
  }

  // QTableView
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, SelectionFlags command) override;
  SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* pEvent) const override;
  void keyPressEvent(QKeyEvent* pEvent) override;
  bool viewportEvent(QEvent* pEvent) override;
  void changeEvent(QEvent* pEvent) override;
  // Qt's selection model only mirrors the list's for screen readers, and
  // the rows are painted from the list: nothing to do here. (Qt's own would
  // list every cell of a change, twenty million for a select-all.)
  void selectionChanged(const QItemSelection&, const QItemSelection&) override {}

 private:
  void Note();
  void ApplyColumnWidths();
  void SyncCurrentRow();
  void ApplyRowHeight();
  // Reads the next slice of rows for the search by typing.
  void ContinueSearch();
  void StopSearch() { ++m_nSearch; }
  // Shows the whole text of a cell too narrow for it, or hides the tooltip.
  void ShowCellTip(const QHelpEvent* pHelp);

  CString m_strText;
  ListModel* m_pModel;
  RowSelectionModel* m_pSelection;
  CListCtrl* m_pList = nullptr;
  const bool m_bShowSelAlways;
  int m_nLastCount = 0;             // the list's row count at its last notice
  bool m_bDirty = false;            // a change was noted and not caught up with
  bool m_bQueued = false;           // a catch-up is queued
  bool m_bColumnsChanged = false;
  bool m_bRowsRemoved = false;
  bool m_bApplyingWidths = false;
  bool m_bSyncingCurrent = false;
  bool m_bSelectionChanged = false;  // not yet mirrored for screen readers
  // What a Ctrl+drag does to the rows it passes, decided at the press.
  mutable QItemSelectionModel::SelectionFlag m_dragOp = QItemSelectionModel::Select;

  // The search by typing, and the time since the last letter typed.
  TypeAheadSearch m_search;
  QElapsedTimer m_sinceTyped;
  int m_nSearch = 0;  // counts searches; a slice of an older one stops
};

RowSelectionModel::RowSelectionModel(QAbstractItemModel* pModel, ListViewWidget* pView)
    : QItemSelectionModel(pModel), m_pView(pView), m_rows(pView) {}

void RowSelectionModel::select(const QItemSelection& selection, SelectionFlags command) {
  CListCtrl* pList = m_pView->List();
  if (command == NoUpdate || pList == nullptr) return;
  CListCtrl& rows = *pList;
  // Qt's rules: Clear empties everything; without Current the pending
  // gesture is final, with Current the new one replaces it.
  const bool bAddRange = std::exchange(m_bAddNextRange, false);
  if (command & Clear) m_rows.ClearAll(rows);
  if ((command & Current) && !bAddRange) m_rows.Revert(rows);
  else m_rows.Commit();
  if (command & (Select | Deselect | Toggle)) {
    const RowSelection::Op op = (command & Select)   ? RowSelection::Op::Select
                                : (command & Toggle) ? RowSelection::Op::Toggle
                                                     : RowSelection::Op::Deselect;
    const int nLast = m_pView->KnownRows() - 1;
    for (const QItemSelectionRange& range : selection) {
      m_rows.Apply(rows, range.top(), std::min(range.bottom(), nLast), op);
    }
  }
  m_pView->OnOwnSelectionChange();
}

void RowSelectionModel::setCurrentIndex(const QModelIndex& index, SelectionFlags command) {
  QItemSelectionModel::setCurrentIndex(index, command);
  m_pView->OnCurrentRowChanged(currentIndex().row());
}

ListViewWidget::ListViewWidget(QWidget* pParent, DWORD dwStyle)
    : QTableView(pParent), m_pModel(new ListModel(this)), m_bShowSelAlways((dwStyle & LVS_SHOWSELALWAYS) != 0) {
  setModel(m_pModel);
  QItemSelectionModel* pDefault = selectionModel();
  m_pSelection = new RowSelectionModel(m_pModel, this);
  m_pSelection->setParent(this);
  setSelectionModel(m_pSelection);
  delete pDefault;
  setItemDelegate(new RowDelegate(this, this));

  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);  // Tab moves the focus on through the dialog
  setSortingEnabled(false);
  setEditTriggers(NoEditTriggers);
  setDragEnabled(false);
  setSelectionBehavior(SelectRows);
  setSelectionMode((dwStyle & LVS_SINGLESEL) ? SingleSelection : ExtendedSelection);
  setHorizontalScrollMode(ScrollPerPixel);
  setFrameShape((dwStyle & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);

  // One row height for all rows, and no row header.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  ApplyRowHeight();

  // Headers do nothing when clicked, keep their order and widths (no
  // stretching), and take a user's drag of a section edge.
  QHeaderView* pHeader = horizontalHeader();
  pHeader->setSectionsClickable(false);
  pHeader->setSectionsMovable(false);
  pHeader->setSortIndicatorShown(false);
  pHeader->setHighlightSections(false);
  pHeader->setStretchLastSection(false);
  pHeader->setMinimumSectionSize(0);
  pHeader->setSectionResizeMode(QHeaderView::Interactive);
  pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(pHeader, &QHeaderView::sectionResized, this, [this](int nCol, int, int cx) {
    if (!m_bApplyingWidths && m_pList) m_pList->NoteColumnWidth(nCol, cx);
  });
}

void ListViewWidget::Bind(CListCtrl* pList) {
  if (pList != m_pList) {
    if (m_pList) m_pList->DetachView(this);
    if (pList) {
      // A list shows in one widget at a time.
      const std::vector<CListView*> views = pList->Views();
      for (CListView* pView : views) {
        if (auto* pOther = dynamic_cast<ListViewWidget*>(pView)) pOther->Bind(nullptr);
      }
      pList->AttachView(this);
    }
    m_pList = pList;
  }
  m_nLastCount = pList ? pList->GetItemCount() : 0;
  m_bColumnsChanged = true;
  m_bDirty = true;
  CatchUp();
}

void ListViewWidget::Note() {
  m_bDirty = true;
  if (m_bQueued) return;
  m_bQueued = true;
  PostRefresh(this, [this] {
    m_bQueued = false;
    CatchUp();
  });
}

void ListViewWidget::CatchUp() {
  if (!m_bDirty) return;
  m_bDirty = false;
  const int nRows = m_pList ? m_pList->GetItemCount() : 0;
  if (m_bColumnsChanged || m_bRowsRemoved || nRows < m_pModel->Rows() || m_pModel->List() != m_pList) {
    // Rows went away (or the columns changed): the view starts over. Rows
    // go only all at once, and then the view returns to the top, whatever
    // was appended since.
    if (m_bRowsRemoved || nRows < m_pModel->Rows()) verticalScrollBar()->setValue(0);
    m_bColumnsChanged = false;
    m_bRowsRemoved = false;
    m_pModel->Reset(m_pList);
    ApplyColumnWidths();
    StopSearch();
  } else {
    m_pModel->AppendRows();
  }
  SyncCurrentRow();
  if (std::exchange(m_bSelectionChanged, false) && m_pList) {
    MirrorSelection(this, m_pSelection, m_pList->Store(), KnownRows());
  }
  viewport()->update();
}

void ListViewWidget::ApplyColumnWidths() {
  if (m_pList == nullptr) return;
  m_bApplyingWidths = true;
  for (int nCol = 0; nCol < horizontalHeader()->count() && nCol < m_pList->GetColumnCount(); ++nCol) {
    horizontalHeader()->resizeSection(nCol, m_pList->GetColumnWidth(nCol));
  }
  m_bApplyingWidths = false;
}

// The height the style gives a row of one line of text in the view's font.
void ListViewWidget::ApplyRowHeight() {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("0");
  const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
  verticalHeader()->setDefaultSectionSize(std::max(size.height(), 1));
}

void ListViewWidget::SyncCurrentRow() {
  const int nFocus = FocusRow();
  if (currentIndex().row() == nFocus) return;
  m_bSyncingCurrent = true;
  if (nFocus >= 0) selectionModel()->setCurrentIndex(m_pModel->index(nFocus, 0), QItemSelectionModel::NoUpdate);
  else selectionModel()->clearCurrentIndex();
  m_bSyncingCurrent = false;
}

void ListViewWidget::OnCurrentRowChanged(int nRow) {
  if (m_bSyncingCurrent || m_pList == nullptr) return;
  if (nRow == m_pList->GetFocusItem()) return;
  m_pList->SetFocusItem(nRow, this);
  Note();
}

void ListViewWidget::OnRowsChanged() {
  const int nCount = m_pList->GetItemCount();
  if (nCount < m_nLastCount) m_bRowsRemoved = true;
  m_nLastCount = nCount;
  Note();
}

// The program or another view changed the selection or the focus: the
// pending gesture is final.
void ListViewWidget::OnSelectionChanged(RowSpan) {
  m_pSelection->Commit();
  m_bSelectionChanged = true;
  Note();
}

void ListViewWidget::OnFocusChanged(int, int) {
  m_pSelection->Commit();
  Note();
}

void ListViewWidget::OnColumnWidthChanged(int nCol, int cx) {
  CatchUp();  // the header must know the column
  if (nCol < 0 || nCol >= horizontalHeader()->count()) return;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    // Fit to the widest text among the rows Qt samples, and to the header.
    const int cxContents = std::max(sizeHintForColumn(nCol), 0);
    cx = cx == LVSCW_AUTOSIZE ? cxContents : std::max(cxContents, horizontalHeader()->sectionSizeHint(nCol));
  }
  cx = std::max(cx, 0);
  m_bApplyingWidths = true;
  horizontalHeader()->resizeSection(nCol, cx);
  m_bApplyingWidths = false;
  m_pList->NoteColumnWidth(nCol, cx);
}

void ListViewWidget::OnMove(int x, int y, int cx, int cy, BOOL bRepaint) {
  setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
  if (bRepaint) update();
}

void ListViewWidget::selectAll() {
  CatchUp();
  if (selectionMode() == SingleSelection || KnownRows() == 0 || m_pModel->columnCount(QModelIndex()) == 0) return;
  const int nLastColumn = m_pModel->columnCount(QModelIndex()) - 1;
  m_pSelection->select(QItemSelection(m_pModel->index(0, 0), m_pModel->index(KnownRows() - 1, nLastColumn)),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex ListViewWidget::indexAt(const QPoint& point) const {
  const QModelIndex index = QTableView::indexAt(point);
  if (index.isValid() || horizontalHeader()->count() == 0) return index;
  // Beside the columns, a point still belongs to its row.
  return QTableView::indexAt(QPoint(columnViewportPosition(0), point.y()));
}

void ListViewWidget::setSelection(const QRect& rect, SelectionFlags command) {
  // The rows between the rectangle's top and bottom, as one range; Qt's tree
  // view would walk them one by one.
  const int nRows = KnownRows();
  const int nColumns = m_pModel->columnCount(QModelIndex());
  if (nColumns == 0) return;
  const int yFirstRow = visualRect(m_pModel->index(0, 0)).top();
  auto rowAt = [&](int y) {
    const QModelIndex index = indexAt(QPoint(columnViewportPosition(0), y));
    if (index.isValid()) return index.row();
    return y < yFirstRow ? -1 : nRows;  // above the first row or below the last
  };
  const int nTop = std::max(rowAt(std::min(rect.top(), rect.bottom())), 0);
  const int nBottom = std::min(rowAt(std::max(rect.top(), rect.bottom())), nRows - 1);
  if (nTop > nBottom) {
    if (command & QItemSelectionModel::Clear) m_pSelection->clear();
    return;
  }
  m_pSelection->select(QItemSelection(m_pModel->index(nTop, 0), m_pModel->index(nBottom, nColumns - 1)), command);
}

SelectionFlags ListViewWidget::selectionCommand(const QModelIndex& index, const QEvent* pEvent) const {
  SelectionFlags command = QTableView::selectionCommand(index, pEvent);
  if (pEvent == nullptr || !index.isValid()) return command;
  const QEvent::Type type = pEvent->type();
  if (selectionMode() == ExtendedSelection && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)) {
    // Shift selects from the anchor to the row and drops the rest, by mouse
    // or by key (Ctrl too); Ctrl+Shift+click adds that range instead.
    const Qt::KeyboardModifiers mods = static_cast<const QInputEvent*>(pEvent)->modifiers();
    const bool bMove = type == QEvent::MouseButtonPress || static_cast<const QKeyEvent*>(pEvent)->key() != Qt::Key_Space;
    if ((mods & Qt::ShiftModifier) && bMove) {
      const bool bAdd = type == QEvent::MouseButtonPress && (mods & Qt::ControlModifier);
      if (bAdd) {
        m_pSelection->AddNextRange();
        m_dragOp = QItemSelectionModel::Select;
      }
      return (bAdd ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
             QItemSelectionModel::Current | QItemSelectionModel::Rows;
    }
  }
  // Qt decides what Ctrl+click does from its own selection model, which is
  // empty; decide from the row's bit instead.
  if (type == QEvent::MouseButtonPress) {
    const bool bSelected = IsRowSelected(index.row());
    if (command & QItemSelectionModel::Toggle) {
      m_dragOp = bSelected ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
      command.setFlag(QItemSelectionModel::Toggle, false);
      command |= m_dragOp;
    } else if (selectionMode() == SingleSelection && bSelected &&
               (static_cast<const QMouseEvent*>(pEvent)->modifiers() & Qt::ControlModifier)) {
      command = QItemSelectionModel::Deselect | QItemSelectionModel::Rows;
    }
  } else if (type == QEvent::MouseMove && (command & QItemSelectionModel::Toggle)) {
    // A Ctrl+drag does to the rows it passes what the press did to its row.
    command.setFlag(QItemSelectionModel::Toggle, false);
    command |= m_dragOp;
  }
  return command;
}

void ListViewWidget::keyPressEvent(QKeyEvent* pEvent) {
  CatchUp();
  switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      pEvent->ignore();  // the dialog's: they end it
      return;
    default:
      QTableView::keyPressEvent(pEvent);
  }
}

QModelIndex ListViewWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  const int nRows = KnownRows();
  switch (action) {
    case MoveLeft:
    case MoveRight: {
      // Whole rows are selected: the arrows scroll the columns and leave
      // the focus row where it is.
      QScrollBar* pBar = horizontalScrollBar();
      pBar->setValue(pBar->value() + (action == MoveLeft ? -pBar->singleStep() : pBar->singleStep()));
      return current;
    }
    case MoveHome:
    case MoveEnd:
      // The first or the last row, with or without Ctrl.
      if (nRows == 0) return current;
      return m_pModel->index(action == MoveHome ? 0 : nRows - 1, current.isValid() ? current.column() : 0);
    case MovePageUp:
    case MovePageDown: {
      // First to the row at the edge of what is wholly shown, from there a
      // page on.
      if (nRows == 0) return current;
      int nTop = std::max(rowAt(0), 0);
      if (rowViewportPosition(nTop) < 0 && nTop + 1 < nRows) ++nTop;
      const int nPage = std::max(viewport()->height() / std::max(rowHeight(nTop), 1), 1);
      const int nFocus = current.isValid() ? current.row() : -1;
      int nRow;
      if (action == MovePageDown) nRow = nFocus == nTop + nPage - 1 ? nFocus + nPage : nTop + nPage - 1;
      else nRow = nFocus == nTop ? nFocus - nPage : nTop;
      return m_pModel->index(std::clamp(nRow, 0, nRows - 1), current.isValid() ? current.column() : 0);
    }
    default:
      return QTableView::moveCursor(action, modifiers);
  }
}

void ListViewWidget::keyboardSearch(const QString& text) {
  CatchUp();
  if (m_pList == nullptr || KnownRows() == 0 || text.isEmpty()) return;
  // Letters typed in quick succession make one text (type_ahead_search.h).
  const bool bGoesOn = m_sinceTyped.isValid() && m_sinceTyped.elapsed() < QApplication::keyboardInputInterval();
  m_sinceTyped.restart();
  const QByteArray typed = text.toLocal8Bit();
  m_search.Type(std::string_view(typed.constData(), static_cast<size_t>(typed.size())), bGoesOn, FocusRow());
  StopSearch();
  ContinueSearch();
}

void ListViewWidget::ContinueSearch() {
  CatchUp();
  if (m_pList == nullptr) return;
  const int nRow = m_search.Continue(m_pList->Store(), KnownRows(), kSearchSliceRows);
  if (nRow >= 0) {
    // As an arrow key would: the focus row, selected alone.
    const QModelIndex index = m_pModel->index(nRow, 0);
    setCurrentIndex(index);
    scrollTo(index);
  } else if (nRow == TypeAheadSearch::kUnfinished) {
    // More rows to read: after the events that came meanwhile.
    QTimer::singleShot(0, this, [this, nSearch = m_nSearch]() {
      if (nSearch == m_nSearch) ContinueSearch();
    });
  }
}

void ListViewWidget::changeEvent(QEvent* pEvent) {
  if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) ApplyRowHeight();
  QTableView::changeEvent(pEvent);
}

void ListViewWidget::ShowCellTip(const QHelpEvent* pHelp) {
  const QModelIndex index = QTableView::indexAt(pHelp->pos());
  if (index.isValid()) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (itemDelegate()->sizeHint(option, index).width() > columnWidth(index.column())) {
      // Lines of a readable length, 80 characters where two thirds of the
      // screen's width hold them, and no more than fill half its height.
      const QRect area = screen()->availableGeometry();
      const QFontMetrics metrics(QToolTip::font());
      const int nLineChars = std::clamp(area.width() * 2 / 3 / std::max(metrics.averageCharWidth(), 1), 20, 80);
      const int nMaxLines = std::max(area.height() / 2 / std::max(metrics.lineSpacing(), 1), 1);
      QToolTip::showText(pHelp->globalPos(), WrappedTip(index.data().toString(), nLineChars, nMaxLines), viewport(),
                         visualRect(index));
      return;
    }
  }
  QToolTip::hideText();
}

bool ListViewWidget::viewportEvent(QEvent* pEvent) {
  if (pEvent->type() == QEvent::ToolTip) {
    CatchUp();
    ShowCellTip(static_cast<const QHelpEvent*>(pEvent));
    return true;
  }
  switch (pEvent->type()) {
    case QEvent::Paint:
      // During long work rows are only added (or all removed at its start):
      // the rows the view knows can be painted until its next refresh.
      if (IsWorking() && !m_bRowsRemoved && !m_bColumnsChanged && m_pModel->List() == m_pList) break;
      CatchUp();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      CatchUp();
      break;
    default:
      break;
  }
  return QTableView::viewportEvent(pEvent);
}

}  // namespace

QWidget* CreateListViewWidget(QWidget* pParent, DWORD dwStyle) { return new ListViewWidget(pParent, dwStyle); }

void BindListView(QWidget* pWidget, CListCtrl* pList) {
  if (auto* pView = dynamic_cast<ListViewWidget*>(pWidget)) pView->Bind(pList);
}

