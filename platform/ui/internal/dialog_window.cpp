#include "platform/ui/internal/dialog_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "platform/ui/internal/drop_object.h"
#include "platform/ui/internal/icon_object.h"
#include "platform/ui/internal/menu_build.h"
#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/paint_scope.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/internal/window_accessibility.h"
#include "platform/ui/internal/work_pump.h"
#include "platform/ui/internal/x11_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/win_thread.h"
#include "platform/ui/wnd.h"

namespace {

// The client area: paints through WM_PAINT and reports its size.
class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(DialogWindow* pWindow) : QWidget(pWindow), m_pWindow(pWindow) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    PaintScope scope(this);
    m_pWindow->Send(WM_PAINT, 0, 0);
  }
  void resizeEvent(QResizeEvent*) override { m_pWindow->NotifySize(); }

 private:
  DialogWindow* m_pWindow;
};

Qt::WindowFlags FlagsFor(const DlgTemplate& dlgTemplate, bool bOwned) {
  Qt::WindowFlags flags = (bOwned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
  if (dlgTemplate.dwStyle & WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (dlgTemplate.dwStyle & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dlgTemplate.dwStyle & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (dlgTemplate.dwStyle & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

DialogWindow::DialogWindow(const DlgTemplate& dlgTemplate, QWidget* pOwner)
    : QWidget(pOwner, FlagsFor(dlgTemplate, pOwner != nullptr)), m_template(dlgTemplate) {
  InstallWindowAccessibility();
  m_pClient = new ClientWidget(this);
  if (dlgTemplate.nMenuId) {
    if (const MenuTemplate* pMenu = AfxFindMenuTemplate(dlgTemplate.nMenuId)) {
      m_pMenuBar = BuildMenuBar(*pMenu, this);
      m_pMenu = std::make_unique<CMenu>(m_pMenuBar, this, WM_COMMAND);
      // F10 selects the first menu as Alt alone does: the arrow keys move
      // along the bar, Enter or Down opens the menu, Esc or F10 leaves.
      auto* pF10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
      QObject::connect(pF10, &QShortcut::activated, this, [this]() {
        // Alt pressed and released alone, once F10 is handled.
        QWidget* pTarget = focusWidget() ? focusWidget() : this;
        QCoreApplication::postEvent(pTarget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::postEvent(pTarget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
      });
    }
  }
  if (dlgTemplate.dwStyle & WS_SYSMENU) {
    m_pSysMenuWidget = new QMenu(this);
    m_pSysMenu = std::make_unique<CMenu>(m_pSysMenuWidget, this, WM_SYSCOMMAND);
    BuildSystemMenu();
    QObject::connect(m_pSysMenuWidget, &QMenu::aboutToShow, this, [this]() { GraySystemMenu(); });
    auto* pAltSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    QObject::connect(pAltSpace, &QShortcut::activated, this, [this]() { PopupSystemMenu(m_pClient->mapToGlobal(QPoint(0, 0))); });
    // The window manager usually takes Alt+F4 itself and asks the window to close.
    auto* pAltF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    QObject::connect(pAltF4, &QShortcut::activated, this, [this]() { Send(WM_SYSCOMMAND, SC_CLOSE, 0); });
  }
  // F1 asks the main window for the Help command; the application's help
  // handler finds the dialog from the focus.
  auto* pHelp = new QShortcut(QKeySequence(Qt::Key_F1), this);
  QObject::connect(pHelp, &QShortcut::activated, this, [this]() {
    CWnd* pTarget = AfxGetMainWnd();
    if (pTarget == nullptr || pTarget->m_hWnd == nullptr) pTarget = CWnd::FromHandlePermanent(this);
    if (pTarget) pTarget->SendMessage(WM_COMMAND, ID_HELP, 0);
  });
  setAcceptDrops((dlgTemplate.dwExStyle & WS_EX_ACCEPTFILES) != 0);
  if (!(dlgTemplate.dwStyle & WS_MINIMIZEBOX)) KeepFromMinimizing(this);
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::Send(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (CWnd* pWnd = CWnd::FromHandlePermanent(this)) pWnd->SendMessage(nMsg, wParam, lParam);
}

void DialogWindow::BuildSystemMenu() {
  static const std::pair<UINT, const char*> kItems[] = {
      {SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"},          {SC_SIZE, "&Size"}, {SC_MINIMIZE, "Mi&nimize"},
      {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr}, {SC_CLOSE, "&Close\tAlt+F4"},
  };
  // A dialog with a modal frame can only be moved and closed: the platform
  // leaves it Move and Close alone.
  const bool bModalFrame = m_template.dwStyle & DS_MODALFRAME;
  for (const auto& [nId, pszText] : kItems) {
    if (bModalFrame && nId != SC_MOVE && nId != SC_CLOSE && nId != 0) continue;
    m_pSysMenu->AppendMenu(pszText ? MF_STRING : MF_SEPARATOR, nId, pszText);
  }
}

void DialogWindow::GraySystemMenu() {
  // As the platform grays them, by the window's styles and state. Moving and
  // sizing are the window manager's, when there is one to ask.
  const DWORD dwStyle = m_template.dwStyle;
  const bool bMinimized = isMinimized();
  const bool bMaximized = isMaximized();
  const bool bManaged = CanMoveResizeWindows();
  for (QAction* pAction : m_pSysMenuWidget->actions()) {
    bool bGrayed = false;
    switch (MenuActionId(pAction)) {
      case SC_RESTORE: bGrayed = !bMinimized && !bMaximized; break;
      case SC_MOVE: bGrayed = bMaximized || !bManaged; break;
      case SC_SIZE: bGrayed = !(dwStyle & WS_THICKFRAME) || bMinimized || bMaximized || !bManaged; break;
      case SC_MINIMIZE: bGrayed = !(dwStyle & WS_MINIMIZEBOX) || bMinimized; break;
      case SC_MAXIMIZE: bGrayed = !(dwStyle & WS_MAXIMIZEBOX) || bMaximized; break;
      default: continue;
    }
    SetMenuActionState(pAction, bGrayed ? MF_GRAYED : MF_ENABLED);
  }
}

void DialogWindow::SetText(LPCTSTR pszText) {
  m_strCaption = pszText;
  setWindowTitle(ToQt(pszText));
  // The name shown for the window while it is minimised.
  setWindowIconText(ToQt(pszText));
  // The caption carries the status: screen readers read it out.
  AnnounceNameChange(this);
  // Seen at once, also while long work keeps the event loop away.
  FlushWindowSystem();
}

HICON DialogWindow::SetIcon(HICON hIcon, bool bBig) {
  HICON& hSlot = bBig ? m_hBigIcon : m_hSmallIcon;
  HICON hBefore = hSlot;
  hSlot = hIcon;
  UpdateWindowIcon();
  return hBefore;
}

void DialogWindow::ResetSystemMenu() {
  if (m_pSysMenuWidget == nullptr) return;
  for (QAction* pAction : m_pSysMenuWidget->actions()) delete pAction;
  BuildSystemMenu();
}

void DialogWindow::PopupSystemMenu(const QPoint& globalPos) {
  if (m_pSysMenuWidget && isEnabled() && !IsDisabledByModal(this)) m_pSysMenuWidget->popup(globalPos);
}

void DialogWindow::SetClientSize(int cx, int cy) {
  const int cyMenu = m_pMenuBar ? m_pMenuBar->heightForWidth(cx) : 0;
  const int cyMenuBar = cyMenu > 0 ? cyMenu : (m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0);
  if (m_template.dwStyle & WS_THICKFRAME) {
    // The smallest the frame may be dragged to, as the platform's minimum
    // tracking size: room for the title bar's icon, three buttons and a
    // little of the caption, and for the menu bar, whose menus beyond the
    // width stay reachable through its extension button. The client area
    // may shrink to nothing.
    const int cxTitleBar = 5 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int cxMenuBar = m_pMenuBar ? m_pMenuBar->minimumSizeHint().width() : 0;
    setMinimumSize(std::max(cxTitleBar, cxMenuBar), cyMenuBar);
    resize(cx, cy + cyMenuBar);
  } else {
    setFixedSize(cx, cy + cyMenuBar);
  }
  LayoutChildren();
}

void DialogWindow::LayoutChildren() {
  int cyMenuBar = 0;
  if (m_pMenuBar) {
    cyMenuBar = m_pMenuBar->heightForWidth(width());
    if (cyMenuBar <= 0) cyMenuBar = m_pMenuBar->sizeHint().height();
    m_pMenuBar->setGeometry(0, 0, width(), cyMenuBar);
  }
  m_pClient->setGeometry(0, cyMenuBar, width(), std::max(0, height() - cyMenuBar));
}

void DialogWindow::NotifySize() {
  UINT nType = SIZE_RESTORED;
  int cx = m_pClient->width();
  int cy = m_pClient->height();
  if (isMinimized()) {
    nType = SIZE_MINIMIZED;
    cx = cy = 0;
  } else if (isMaximized()) {
    nType = SIZE_MAXIMIZED;
  }
  if (m_bSizeSent && nType == m_nLastSizeType && cx == m_cxLast && cy == m_cyLast) return;
  m_bSizeSent = true;
  m_nLastSizeType = nType;
  m_cxLast = cx;
  m_cyLast = cy;
  Send(WM_SIZE, nType, MAKELPARAM(cx, cy));
}

QWidget* DialogWindow::ItemWidget(int nId) const {
  for (const Item& item : m_items) {
    if (item.nId == nId) return item.pWidget;
  }
  return nullptr;
}

int DialogWindow::ItemId(const QWidget* pWidget) const {
  for (; pWidget && pWidget != this; pWidget = pWidget->parentWidget()) {
    for (const Item& item : m_items) {
      if (item.pWidget == pWidget) return item.nId;
    }
  }
  return 0;
}

QWidget* DialogWindow::FirstTabStop() const {
  for (const Item& item : m_items) {
    if ((item.dwStyle & WS_TABSTOP) && item.pWidget->isEnabled() && !item.pWidget->isHidden() &&
        (item.pWidget->focusPolicy() & Qt::TabFocus)) {
      return item.pWidget;
    }
  }
  return nullptr;
}

void DialogWindow::GotoControl(QWidget* pWidget) {
  if (pWidget == nullptr) return;
  pWidget->setFocus(Qt::TabFocusReason);
  if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget)) pEdit->selectAll();
}

void DialogWindow::UpdateWindowIcon() {
  // One icon for the window: the small icon's images take the place of the
  // large icon's images of the same size.
  QIcon big = IconOf(m_hBigIcon);
  QIcon small = IconOf(m_hSmallIcon);
  QIcon combined;
  const QList<QSize> smallSizes = small.availableSizes();
  for (const QSize& size : big.availableSizes()) {
    if (!smallSizes.contains(size)) combined.addPixmap(big.pixmap(size));
  }
  for (const QSize& size : smallSizes) combined.addPixmap(small.pixmap(size));
  setWindowIcon(combined);
}

void DialogWindow::resizeEvent(QResizeEvent*) { LayoutChildren(); }

void DialogWindow::changeEvent(QEvent* pEvent) {
  QWidget::changeEvent(pEvent);
  if (pEvent->type() == QEvent::WindowStateChange) NotifySize();
}

void DialogWindow::closeEvent(QCloseEvent* pEvent) {
  // The close box and the window manager's close: the window decides.
  pEvent->ignore();
  // During long work the close waits for it, as the keys do.
  if (IsWorking()) {
    PostAfterWork(this, [this]() {
      if (!IsDisabledByModal(this)) Send(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
  } else if (!IsDisabledByModal(this)) {
    Send(WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void DialogWindow::keyPressEvent(QKeyEvent* pEvent) {
  const Qt::KeyboardModifiers mods = pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = pEvent->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    // A focused push button answers Enter; else the default button; a
    // dialog without one gets IDOK.
    int nId = IDOK;
    QWidget* pButton = nullptr;
    for (const Item& item : m_items) {
      if (item.bPushButton && item.pWidget->hasFocus()) pButton = item.pWidget;
    }
    if (pButton == nullptr) {
      for (const Item& item : m_items) {
        if (item.bPushButton && (item.dwStyle & 0xF) == BS_DEFPUSHBUTTON) pButton = item.pWidget;
      }
    }
    if (pButton) {
      if (!pButton->isEnabled()) return;
      nId = ItemId(pButton);
    }
    Send(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(pButton));
    return;
  }
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(ItemWidget(IDCANCEL)));
    return;
  }
  QWidget::keyPressEvent(pEvent);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* pEvent) {
  // A right click on the free part of the menu bar opens the system menu.
  if (m_pMenuBar == nullptr) return pEvent->ignore();
  QWidget* pHit = childAt(pEvent->pos());
  auto* pBar = qobject_cast<QMenuBar*>(pHit);
  if (pBar == nullptr || (pBar != m_pMenuBar && pBar->parentWidget() != m_pMenuBar)) return pEvent->ignore();
  if (pBar->actionAt(pBar->mapFrom(this, pEvent->pos()))) return pEvent->ignore();
  PopupSystemMenu(pEvent->globalPos());
  pEvent->accept();
}

bool DialogWindow::AcceptsDrop(const QMimeData* pData) const {
  return acceptDrops() && pData && pData->hasUrls() && isEnabled() && !IsDisabledByModal(this);
}

void DialogWindow::dragEnterEvent(QDragEnterEvent* pEvent) {
  if (AcceptsDrop(pEvent->mimeData())) pEvent->acceptProposedAction();
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* pEvent) {
  if (AcceptsDrop(pEvent->mimeData())) pEvent->acceptProposedAction();
}

void DialogWindow::dropEvent(QDropEvent* pEvent) {
  if (!AcceptsDrop(pEvent->mimeData())) return;
  pEvent->acceptProposedAction();
  auto pDrop = std::make_shared<DropObject>();
  for (const QUrl& url : pEvent->mimeData()->urls()) {
    // Only local files have a path; anything else drops an empty one. The
    // path is taken from the address's own bytes: a name that is not UTF-8
    // would not survive a trip through text.
    QByteArray path = url.isLocalFile() ? QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                                        : QByteArray();
    pDrop->paths.emplace_back(path.constData(), static_cast<int>(path.size()));
  }
  // Handled once the drag has ended, so that the source is not kept waiting
  // while the window works on the files; during long work, once it is done.
  PostAfterWork(this, [this, pDrop]() { Send(WM_DROPFILES, reinterpret_cast<WPARAM>(pDrop.get()), 0); });
}
