/*
 * Helpers that drive Qt widgets as a user would. Each action sends synthetic events and then calls
 * ProcessEvents, so its effects are done on return. The target is the innermost modal window,
 * found by TopModal, or a given CWnd's top-level widget. ModalDriver keeps the WhenModal actions
 * in a queue and polls every 10 ms, giving one action to each new modal window. Most readers
 * (caption, text, icon, file dialog, pop-up items) look at whatever is up and answer empty values
 * when nothing matches.
 */
#include "platform/ui/testing/ui_test_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/ui/internal/dialog_window.h"
#include "platform/ui/internal/menu_build.h"
#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/internal/work_pump.h"
#include "platform/ui/wnd.h"

namespace uitest {
namespace {

std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }

// Removes every '&', so "&Open" compares equal to "Open".
QString WithoutMarks(QString text) { return text.remove(u'&'); }

// The program's own innermost modal window comes first; Qt's active modal widget covers boxes and
// dialogs Qt runs itself.
QWidget* TopModal() {
  if (QWidget* pModal = InnermostModalWindow()) return pModal;
  return QApplication::activeModalWidget();
}

QWidget* FocusIn(QWidget* pWindow) {
  // An open pop-up menu takes the keys before any window.
  if (QWidget* pPopup = QApplication::activePopupWidget()) return pPopup;
  if (pWindow == nullptr) return QApplication::focusWidget();
  QWidget* pFocus = QApplication::focusWidget();
  // The application focus counts only when it lies in this window; otherwise the window's
  // remembered focus widget, or the window itself.
  if (pFocus && pFocus->window() == pWindow) return pFocus;
  return pWindow->focusWidget() ? pWindow->focusWidget() : pWindow;
}

// Runs the actions of WhenModal as modal windows come up.
class ModalDriver {
 public:
  static ModalDriver& Get() {
    // Made on first use and kept until exit, so the queue outlives each test's modal loops.
    static ModalDriver s_driver;
    return s_driver;
  }

  void Add(std::function<void()> fnAction) {
    m_actions.push_back(std::move(fnAction));
    // The poller starts only once there is something to do.
    if (m_pPoller == nullptr) StartPoller();
  }
  int Pending() const { return static_cast<int>(m_actions.size()); }

 private:
  // A fresh timer for every action: while an action runs (and the modal
  // loops it opens), its own timer cannot fire again.
  void StartPoller() {
    if (m_pPoller) {
      m_pPoller->stop();
      // deleteLater, not delete: this runs from inside the old timer's own timeout.
      m_pPoller->deleteLater();
    }
    m_pPoller = new QTimer(QCoreApplication::instance());
    m_pPoller->setInterval(10);
    QObject::connect(m_pPoller, &QTimer::timeout, m_pPoller, [this]() { Poll(); });
    m_pPoller->start();
  }

  void Poll() {
    // Input waits while long work runs; so do the test's actions.
    if (IsWorking()) return;
    QWidget* pTop = TopModal();
    if (pTop == nullptr) return;
    if (pTop != m_pSeen) {
      m_pSeen = pTop;
      // A new top modal window restarts the clock for both the activation wait and the 20 s limit.
      m_seenSince.restart();
    }
    // m_handled holds QPointers, so a destroyed window drops out rather than matching a new one at
    // the same address; each window gets at most one action.
    const bool bHandled = m_handled.contains(pTop);
    if (!bHandled && !m_actions.empty()) {
      // Once it is active, so that keys reach its focus; the offscreen
      // platform activates windows as they are shown.
      if (!pTop->isActiveWindow() && m_seenSince.elapsed() < 500) return;
      m_handled.append(pTop);
      std::function<void()> fnAction = std::move(m_actions.front());
      m_actions.pop_front();
      // The new timer exists before the action runs, so the modal loops the action opens are still
      // polled.
      StartPoller();
      fnAction();
      return;
    }
    // Reached once this window's action has run or the queue is empty; after 20000 ms the program
    // aborts, printing the caption and text.
    if (m_seenSince.elapsed() > 20000) {
      std::fprintf(stderr, "uitest: the modal window \"%s\" is up with nothing to do for it: %s\n",
                   pTop->windowTitle().toLocal8Bit().constData(), ModalText().c_str());
      std::abort();
    }
  }

  std::deque<std::function<void()>> m_actions;
  QList<QPointer<QWidget>> m_handled;
  QTimer* m_pPoller = nullptr;
  QPointer<QWidget> m_pSeen;
  QElapsedTimer m_seenSince;
};

void SendKey(QWidget* pTarget, int key, Qt::KeyboardModifiers mods, const QString& text) {
  if (pTarget == nullptr) return;
  // The key press may close and delete the target, so the release goes out only if it still
  // exists.
  QPointer<QWidget> pGuard = pTarget;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(pTarget, &press);
  if (pGuard) {
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(pGuard, &release);
  }
}

void PressKeyOn(QWidget* pTarget, Key key, unsigned modifiers) {
  Qt::KeyboardModifiers mods;
  if (modifiers & Shift) mods |= Qt::ShiftModifier;
  if (modifiers & Ctrl) mods |= Qt::ControlModifier;
  if (modifiers & Alt) mods |= Qt::AltModifier;
  int qtKey = Qt::Key_unknown;
  QString text;
  switch (key) {
    case Key::Enter: qtKey = Qt::Key_Return; text = QStringLiteral("\r"); break;
    case Key::Escape: qtKey = Qt::Key_Escape; text = QStringLiteral("\x1b"); break;
    // Shift+Tab is sent as Key_Backtab, as Qt reports it.
    case Key::Tab: qtKey = (modifiers & Shift) ? Qt::Key_Backtab : Qt::Key_Tab; text = QStringLiteral("\t"); break;
    case Key::Space: qtKey = Qt::Key_Space; text = QStringLiteral(" "); break;
    case Key::Alt: qtKey = Qt::Key_Alt; mods |= Qt::AltModifier; break;  // alone
    case Key::F1: qtKey = Qt::Key_F1; break;
    case Key::F4: qtKey = Qt::Key_F4; break;
    case Key::F10: qtKey = Qt::Key_F10; break;
    case Key::Up: qtKey = Qt::Key_Up; break;
    case Key::Down: qtKey = Qt::Key_Down; break;
    case Key::Left: qtKey = Qt::Key_Left; break;
    case Key::Right: qtKey = Qt::Key_Right; break;
    case Key::Home: qtKey = Qt::Key_Home; break;
    case Key::End: qtKey = Qt::Key_End; break;
    case Key::Backspace: qtKey = Qt::Key_Backspace; text = QStringLiteral("\b"); break;
  }
  // With Ctrl or Alt held the key carries no text, so it acts as a shortcut instead of typing.
  if (modifiers & (Ctrl | Alt)) text.clear();
  SendKey(pTarget, qtKey, mods, text);
  ProcessEvents();
}

QWidget* WindowOf(CWnd* pWnd) { return pWnd && pWnd->m_hWnd ? pWnd->m_hWnd->window() : nullptr; }
QMenuBar* MenuBarOf(CWnd* pWnd) {
  // Only a DialogWindow has a menu bar; any other window gives null.
  auto* pWindow = pWnd ? dynamic_cast<DialogWindow*>(pWnd->m_hWnd) : nullptr;
  return pWindow ? pWindow->MenuBar() : nullptr;
}

Rect RectOf(const QRect& rect) { return Rect{rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

void EnsureApplication() { AfxEnsureApplication(); }

void ProcessEvents() {
  // Three rounds, because delivering events can post more. DeferredDelete is asked for by name so
  // objects passed to deleteLater go now.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

void WhenModal(std::function<void()> fnAction) {
  // The timer behind ModalDriver needs the application.
  AfxEnsureApplication();
  ModalDriver::Get().Add(std::move(fnAction));
}

int PendingModalActions() { return ModalDriver::Get().Pending(); }

std::string ModalCaption() {
  QWidget* pTop = TopModal();
  return pTop ? Utf8(pTop->windowTitle()) : std::string();
}

std::string ModalText() {
  auto* pBox = qobject_cast<QMessageBox*>(TopModal());
  return pBox ? Utf8(pBox->text()) : std::string();
}

Icon ModalIcon() {
  auto* pBox = qobject_cast<QMessageBox*>(TopModal());
  if (pBox == nullptr) return Icon::None;
  switch (pBox->icon()) {
    case QMessageBox::Critical: return Icon::Stop;
    case QMessageBox::Warning: return Icon::Exclamation;
    case QMessageBox::Question: return Icon::Question;
    case QMessageBox::Information: return Icon::Information;
    default: return Icon::None;
  }
}

void TypeText(const std::string& text) {
  QWidget* pTop = TopModal();
  QWidget* pTarget = FocusIn(pTop);
  if (auto* pFileDialog = qobject_cast<QFileDialog*>(pTop)) {
    // In a file dialog the text goes to the line edit named fileNameEdit, wherever the focus is.
    if (auto* pName = pFileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) pTarget = pName;
  }
  // Each character is sent as its upper-case code with itself as text: 'a' goes as Qt::Key_A with
  // text "a".
  for (QChar ch : QString::fromUtf8(text)) SendKey(pTarget, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
  ProcessEvents();
}

void PressKey(Key key, unsigned modifiers) { PressKeyOn(FocusIn(TopModal()), key, modifiers); }

void PressKeyIn(CWnd* pWnd, Key key, unsigned modifiers) {
  QWidget* pWindow = WindowOf(pWnd);
  if (pWindow == nullptr) return;
  // With a pop-up menu open the window is left as it is, and FocusIn sends the key to the pop-up.
  if (QApplication::activePopupWidget() == nullptr) {
    pWindow->activateWindow();
    ProcessEvents();
  }
  PressKeyOn(FocusIn(pWindow), key, modifiers);
}

bool ClickButton(const std::string& text) {
  QWidget* pTop = TopModal();
  if (pTop == nullptr) return false;
  const QString wanted = QString::fromUtf8(text);
  for (QAbstractButton* pButton : pTop->findChildren<QAbstractButton*>()) {
    // Hidden buttons are skipped; the first visible button whose text matches is clicked.
    if (pButton->isVisible() && WithoutMarks(pButton->text()) == wanted) {
      pButton->click();
      ProcessEvents();
      return true;
    }
  }
  return false;
}

void CloseModal() {
  if (QWidget* pTop = TopModal()) pTop->close();
  ProcessEvents();
}

FocusText ModalFocusText() {
  FocusText result;
  auto* pEdit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (pEdit == nullptr) return result;
  result.bEdit = true;
  result.text = Utf8(pEdit->text());
  // An empty field counts as all selected.
  result.bAllSelected = pEdit->text().isEmpty() || pEdit->selectedText() == pEdit->text();
  return result;
}

Rect ModalGeometry() {
  QWidget* pTop = TopModal();
  // frameGeometry includes the frame the window manager adds.
  return pTop ? RectOf(pTop->frameGeometry()) : Rect{0, 0, 0, 0};
}

Rect WindowGeometry(CWnd* pWnd) {
  QWidget* pWindow = WindowOf(pWnd);
  return pWindow ? RectOf(pWindow->frameGeometry()) : Rect{0, 0, 0, 0};
}

Rect WorkArea() {
  AfxEnsureApplication();
  return RectOf(QGuiApplication::primaryScreen()->availableGeometry());
}

void MoveWindowTo(CWnd* pWnd, int x, int y) {
  if (QWidget* pWindow = WindowOf(pWnd)) pWindow->move(x, y);
  ProcessEvents();
}

void ResizeWindow(CWnd* pWnd, int cx, int cy) {
  if (QWidget* pWindow = WindowOf(pWnd)) pWindow->resize(cx, cy);
  ProcessEvents();
}

std::string WindowTitle(CWnd* pWnd) {
  QWidget* pWindow = WindowOf(pWnd);
  return pWindow ? Utf8(pWindow->windowTitle()) : std::string();
}

std::vector<int> WindowIconSizes(CWnd* pWnd) {
  std::vector<int> sizes;
  if (QWidget* pWindow = WindowOf(pWnd)) {
    for (const QSize& size : pWindow->windowIcon().availableSizes()) sizes.push_back(size.width());
  }
  return sizes;
}

FileDialogState FileDialog() {
  FileDialogState state;
  auto* pDialog = qobject_cast<QFileDialog*>(TopModal());
  if (pDialog == nullptr) return state;
  state.bSave = pDialog->acceptMode() == QFileDialog::AcceptSave;
  for (const QString& filter : pDialog->nameFilters()) state.filters.push_back(Utf8(filter));
  state.selectedFilter = Utf8(pDialog->selectedNameFilter());
  if (auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    state.fileName = Utf8(pName->text());
    state.bFileNameSelected = !pName->text().isEmpty() && pName->selectedText() == pName->text();
  }
  state.directory = Utf8(pDialog->directory().absolutePath());
  return state;
}

bool ActivateMenuItem(CWnd* pWnd, UINT nId) {
  QMenuBar* pBar = MenuBarOf(pWnd);
  if (pBar == nullptr) return false;
  QWidget* pWindow = pBar->window();
  QAction* pAction = FindMenuAction(pBar, nId);
  // Refuses a disabled action, a disabled window, or a window held by a modal one.
  if (pAction == nullptr || !pAction->isEnabled() || !pWindow->isEnabled() || IsDisabledByModal(pWindow)) return false;
  // Any enclosing menu whose own entry is disabled blocks the item, as a grayed pop-up cannot be
  // opened.
  for (QObject* pParent = pAction->parent(); pParent; pParent = pParent->parent()) {
    if (auto* pMenu = qobject_cast<QMenu*>(pParent); pMenu && !pMenu->menuAction()->isEnabled()) return false;
  }
  pAction->trigger();
  ProcessEvents();
  return true;
}

bool RightClickMenuBar(CWnd* pWnd) {
  QMenuBar* pBar = MenuBarOf(pWnd);
  if (pBar == nullptr || pBar->actions().isEmpty()) return false;
  const QRect last = pBar->actionGeometry(pBar->actions().last());
  // Four pixels right of the last item, at its vertical centre: a last item spanning x 40–79 puts
  // the click at x 83.
  const QPoint pos(last.right() + 4, last.center().y());
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, pBar->mapToGlobal(pos));
  QCoreApplication::sendEvent(pBar, &event);
  ProcessEvents();
  // Success means a pop-up menu came up.
  return QApplication::activePopupWidget() != nullptr;
}

std::vector<std::string> PopupMenuItems() {
  std::vector<std::string> items;
  if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* pAction : pMenu->actions()) items.push_back(pAction->isSeparator() ? std::string() : Utf8(pAction->text()));
  }
  return items;
}

std::vector<std::string> GrayedPopupMenuItems() {
  std::vector<std::string> items;
  if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* pAction : pMenu->actions()) {
      if (!pAction->isSeparator() && !pAction->isEnabled()) items.push_back(Utf8(pAction->text()));
    }
  }
  return items;
}

bool ChoosePopupItem(const std::string& text) {
  auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (pMenu == nullptr) return false;
  const QString wanted = QString::fromUtf8(text);
  for (QAction* pAction : pMenu->actions()) {
    // The text matches either with or without its '&' marks; a grayed match answers false without
    // triggering.
    if (!pAction->isSeparator() && (pAction->text() == wanted || WithoutMarks(pAction->text()) == wanted)) {
      if (!pAction->isEnabled()) return false;
      // The menu closes first, as choosing an item closes it.
      pMenu->close();
      pAction->trigger();
      ProcessEvents();
      return true;
    }
  }
  return false;
}

bool DropFiles(CWnd* pWnd, const std::vector<std::string>& items) {
  QWidget* pWindow = WindowOf(pWnd);
  if (pWindow == nullptr) return false;
  QList<QUrl> urls;
  for (const std::string& item : items) {
    // A path goes as a file manager sends it: its bytes percent-encoded.
    urls << (item.find("://") != std::string::npos
                 ? QUrl(QString::fromUtf8(item))
                 : QUrl::fromEncoded("file://" + QByteArray(item.data(), item.size()).toPercentEncoding("/")));
  }
  QMimeData data;
  data.setUrls(urls);
  // As a drag does: the widget under the cursor, or the nearest parent
  // that takes drops.
  const QPoint center = pWindow->rect().center();
  // The drop point is the window's centre, in window coordinates.
  QWidget* pTarget = pWindow->childAt(center);
  if (pTarget == nullptr) pTarget = pWindow;
  while (pTarget && !pTarget->acceptDrops()) pTarget = pTarget->isWindow() ? nullptr : pTarget->parentWidget();
  // No widget up to the window accepts drops, so nothing is sent.
  if (pTarget == nullptr) return false;
  const QPoint pos = pTarget->mapFrom(pWindow, center);
  QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(pTarget, &enter);
  // A rejected enter ends the drag as in Qt: no move and no drop follow.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(pTarget, &move);
  QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(pTarget, &drop);
  ProcessEvents();
  // Answers whether the target accepted the drop.
  return drop.isAccepted();
}

void DuringLongWork(std::function<void()> fn) {
  AfxEnsureApplication();
  // Timers fire only when the event loop turns: during long work, when the
  // work lets the windows answer.
  auto* pTimer = new QTimer(QCoreApplication::instance());
  // The 1 ms timer fires outside long work too, but does nothing until IsWorking holds.
  pTimer->setInterval(1);
  QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, fn = std::move(fn)]() {
    if (!IsWorking()) return;
    pTimer->stop();
    // Stopped before fn runs, so fn runs once even if it turns the event loop itself.
    pTimer->deleteLater();
    fn();
  });
  pTimer->start();
}

ListViewState ListView(CWnd* pWnd) {
  QWidget* pWindow = WindowOf(pWnd);
  auto* pView = pWindow ? pWindow->findChild<QAbstractItemView*>() : nullptr;
  // No list view or no model gives the default -1 for both values.
  if (pView == nullptr || pView->model() == nullptr) return {};
  // The top row is the row at the viewport's top-left point, or -1 when no row is there.
  return {pView->model()->rowCount(), pView->indexAt(QPoint(0, 0)).row()};
}

bool WindowShown(CWnd* pWnd) {
  QWidget* pWindow = WindowOf(pWnd);
  return pWindow && pWindow->isVisible();
}

}  // namespace uitest
