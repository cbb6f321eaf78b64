/*
 * CMenu's methods find a Qt action under m_pRoot and read or change it through the MF_ state
 * helpers of menu_build. An item is found either by its position among the root's own actions or
 * by command id through FindMenuAction. A new item is a plain QAction owned by the root, which
 * BindMenuAction ties to m_hWndOwner and m_nMessage. A missing item answers (UINT)-1, an empty
 * string or FALSE.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>

#include "platform/ui/internal/menu_build.h"
#include "platform/ui/internal/qt_support.h"

namespace {

QAction* FindItem(const QWidget* pRoot, UINT nItem, UINT nFlags) {
  if (nFlags & MF_BYPOSITION) {
    QList<QAction*> items = MenuActions(pRoot);
    // The position is compared as a UINT before the cast to int, so the index used is always in
    // range: with 3 actions, nItem 3 or more gives nullptr.
    return nItem < static_cast<UINT>(items.size()) ? items[static_cast<int>(nItem)] : nullptr;
  }
  return FindMenuAction(pRoot, nItem);
}

}  // namespace

CMenu::CMenu(QWidget* pRoot, HWND hWndOwner, UINT nMessage)
    : m_pRoot(pRoot), m_hWndOwner(hWndOwner), m_nMessage(nMessage) {}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  QAction* pAction = FindItem(m_pRoot, nIDEnableItem, nEnable);
  // A missing item changes nothing and answers (UINT)-1.
  if (pAction == nullptr) return static_cast<UINT>(-1);
  // The old state is read before the new one is set, so the answer is the state the item had.
  UINT nPrevious = MenuActionState(pAction);
  SetMenuActionState(pAction, nEnable);
  return nPrevious;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  // Pop-up items are not built here, and a menu without a root takes nothing; both answer FALSE.
  if (m_pRoot == nullptr || (nFlags & MF_POPUP)) return FALSE;
  // Parented to the root, so the root deletes it.
  auto* pAction = new QAction(m_pRoot);
  if (nFlags & MF_SEPARATOR) {
    pAction->setSeparator(true);
  } else {
    pAction->setText(ToQt(lpszNewItem));
    BindMenuAction(pAction, static_cast<UINT>(nIDNewItem), nFlags, m_hWndOwner, m_nMessage);
  }
  m_pRoot->addAction(pAction);
  return TRUE;
}

UINT CMenu::GetMenuState(UINT nId, UINT nFlags) const {
  QAction* pAction = FindItem(m_pRoot, nId, nFlags);
  if (pAction == nullptr) return static_cast<UINT>(-1);
  if (pAction->isSeparator()) return MF_SEPARATOR;
  UINT nState = MenuActionState(pAction);
  // A pop-up also carries its item count above the low byte: a submenu of 3 actions adds MF_POPUP
  // | 0x300.
  if (pAction->menu()) nState |= MF_POPUP | (static_cast<UINT>(pAction->menu()->actions().size()) << 8);
  return nState;
}

int CMenu::GetMenuItemCount() const { return static_cast<int>(MenuActions(m_pRoot).size()); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  QAction* pAction = FindItem(m_pRoot, nIDItem, nFlags);
  // A separator reads as an empty string, like a missing item, so both answer 0.
  rString = pAction && !pAction->isSeparator() ? FromQt(pAction->text()) : CString();
  return rString.GetLength();
}
