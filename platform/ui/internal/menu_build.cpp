#include "platform/ui/internal/menu_build.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include "platform/ui/internal/qt_support.h"
#include "platform/ui/messages.h"
#include "platform/ui/wnd.h"

namespace {

constexpr char kStateBits[] = "veldrinMenuState";
constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;

void AddItems(QWidget* pMenu, const MenuItemTemplate* pItems, int nItems, HWND hWndOwner) {
  for (int i = 0; i < nItems; ++i) {
    const MenuItemTemplate& item = pItems[i];
    if (item.nFlags & MF_POPUP) {
      auto* pPopup = new QMenu(ToQt(item.pszText), pMenu);
      AddItems(pPopup, item.pItems, item.nItems, hWndOwner);
      SetMenuActionState(pPopup->menuAction(), item.nFlags);
      pMenu->addAction(pPopup->menuAction());
    } else if (item.nFlags & MF_SEPARATOR) {
      auto* pSeparator = new QAction(pMenu);
      pSeparator->setSeparator(true);
      pMenu->addAction(pSeparator);
    } else {
      auto* pAction = new QAction(ToQt(item.pszText), pMenu);
      BindMenuAction(pAction, item.nId, item.nFlags, hWndOwner, WM_COMMAND);
      pMenu->addAction(pAction);
    }
  }
}

}  // namespace

UINT MenuActionId(const QAction* pAction) { return pAction->data().toUInt(); }

UINT MenuActionState(const QAction* pAction) { return pAction->property(kStateBits).toUInt(); }

void SetMenuActionState(QAction* pAction, UINT nState) {
  pAction->setProperty(kStateBits, nState & kEnableBits);
  pAction->setEnabled((nState & kEnableBits) == 0);
}

QList<QAction*> MenuActions(const QWidget* pRoot) {
  auto* pBar = qobject_cast<const QMenuBar*>(pRoot);
  if (pBar == nullptr) return pRoot ? pRoot->actions() : QList<QAction*>();
  QList<QAction*> items = pBar->actions();
  if (auto* pRight = qobject_cast<QMenuBar*>(pBar->cornerWidget(Qt::TopRightCorner))) items += pRight->actions();
  return items;
}

QAction* FindMenuAction(const QWidget* pRoot, UINT nId) {
  for (QAction* pAction : MenuActions(pRoot)) {
    if (pAction->menu()) {
      if (QAction* pFound = FindMenuAction(pAction->menu(), nId)) return pFound;
    } else if (!pAction->isSeparator() && MenuActionId(pAction) == nId) {
      return pAction;
    }
  }
  return nullptr;
}

void BindMenuAction(QAction* pAction, UINT nId, UINT nFlags, HWND hWndOwner, UINT nMessage) {
  pAction->setData(nId);
  SetMenuActionState(pAction, nFlags);
  // Posted, as a menu's choice arrives once the menu has closed.
  QObject::connect(pAction, &QAction::triggered, hWndOwner, [hWndOwner, nId, nMessage]() {
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndOwner)) pWnd->PostMessage(nMessage, nId, 0);
  });
}

QMenuBar* BuildMenuBar(const MenuTemplate& menuTemplate, HWND hWndOwner) {
  auto* pBar = new QMenuBar(hWndOwner);
  pBar->setNativeMenuBar(false);  // inside the window, as the window's size counts it
  QMenuBar* pRight = nullptr;
  for (int i = 0; i < menuTemplate.nItems; ++i) {
    const MenuItemTemplate& item = menuTemplate.pItems[i];
    QMenuBar* pTarget = pBar;
    if (item.nFlags & MF_HELP) {
      if (pRight == nullptr) {
        pRight = new QMenuBar(pBar);
        pRight->setNativeMenuBar(false);
        pBar->setCornerWidget(pRight, Qt::TopRightCorner);
      }
      pTarget = pRight;
    }
    AddItems(pTarget, &item, 1, hWndOwner);
  }
  return pBar;
}
