#include "platform/ui/internal/menu_build.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QVariant>

#include "platform/ui/internal/qt_support.h"
#include "platform/ui/messages.h"
#include "platform/ui/wnd.h"

namespace {

constexpr char kStateBits[] = "veldrinMenuState";
constexpr char kRightEndGap[] = "veldrinRightEndGap";
constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;

// The menu bar's style: the application's, but a menu bar puts the items
// after a separator at its right end (this style says so, and draws nothing
// for the separator), and Alt pressed and released alone selects the bar's
// first menu, as on the platform.
class MenuBarStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                QStyleHintReturn* pReturn) const override {
    if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
  }
};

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
  items.removeIf([](const QAction* pAction) { return pAction->property(kRightEndGap).toBool(); });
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
  auto* pStyle = new MenuBarStyle;
  pStyle->setParent(pBar);
  pBar->setStyle(pStyle);
  // One bar for all pop-ups, so that the arrow keys and screen readers go
  // through them all: first those of the left, then a separator that is no
  // item of the menu and pushes the MF_HELP ones to the right end.
  for (int i = 0; i < menuTemplate.nItems; ++i) {
    if (!(menuTemplate.pItems[i].nFlags & MF_HELP)) AddItems(pBar, &menuTemplate.pItems[i], 1, hWndOwner);
  }
  bool bRightEnd = false;
  for (int i = 0; i < menuTemplate.nItems; ++i) {
    if (!(menuTemplate.pItems[i].nFlags & MF_HELP)) continue;
    if (!bRightEnd) {
      bRightEnd = true;
      auto* pGap = new QAction(pBar);
      pGap->setSeparator(true);
      pGap->setProperty(kRightEndGap, true);
      pBar->addAction(pGap);
    }
    AddItems(pBar, &menuTemplate.pItems[i], 1, hWndOwner);
  }
  return pBar;
}
