/*
 * Links widgets to CWnd objects and routes messages through them. One registry holds objects
 * attached to a widget, the other the temporary objects FromHandle makes for unattached widgets,
 * each freed when its widget dies. A widget's destroyed signal is what unlinks its object, so
 * DestroyWindow only deletes the widget.
 */
#include "platform/ui/wnd.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <exception>

#include "platform/core/exception.h"
#include "platform/ui/drop.h"
#include "platform/ui/internal/message_box_widget.h"
#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/window_site.h"
#include "platform/ui/internal/work_pump.h"
#include "platform/ui/internal/x11_window.h"
#include "platform/ui/win_thread.h"

namespace {

// The objects attached to widgets, and the temporary ones FromHandle made.
QHash<const QWidget*, CWnd*>& Permanent() {
  // Function-local statics, built on first use, so they exist whatever the order of static
  // initialisation.
  static QHash<const QWidget*, CWnd*> s_map;
  return s_map;
}
QHash<const QWidget*, CWnd*>& Temporary() {
  static QHash<const QWidget*, CWnd*> s_map;
  return s_map;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// An owned widget is deleted first; its destroyed handler unlinks this object and clears m_hWnd,
// so Detach runs only for an attached widget, which outlives this object.
CWnd::~CWnd() {
  if (m_bOwnsWindow && m_hWnd) CWnd::DestroyWindow();
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? Permanent().value(hWnd, nullptr) : nullptr; }

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  if (CWnd* pWnd = Temporary().value(hWnd, nullptr)) return pWnd;
  // The temporary lives until its widget is destroyed; later calls for that widget answer the same
  // object.
  CWnd* pWnd = new CWnd;
  pWnd->m_hWnd = hWnd;
  Temporary().insert(hWnd, pWnd);
  QObject::connect(hWnd, &QObject::destroyed, [hWnd]() {
    CWnd* pTemp = Temporary().take(hWnd);
    if (pTemp) {
      // m_hWnd is cleared first so the destructor neither destroys nor detaches the widget that is
      // already going.
      pTemp->m_hWnd = nullptr;
      delete pTemp;
    }
  });
  return pWnd;
}

HWND CWnd::GetSafeOwner(CWnd* pParent) {
  // Uses pParent's top-level window, so a child control still yields the dialog holding it.
  if (pParent && pParent->m_hWnd) return pParent->m_hWnd->window();
  if (QWidget* pModal = InnermostModalWindow()) return pModal;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->m_hWnd == nullptr) return nullptr;
  QWidget* pWindow = pMain->m_hWnd->window();
  return pWindow->isVisible() ? pWindow : nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
  // Fails when this object already has a widget, for null, and when any object is attached to
  // hWnd.
  if (m_hWnd || hWnd == nullptr || Permanent().contains(hWnd)) return FALSE;
  m_hWnd = hWnd;
  Permanent().insert(hWnd, this);
  QObject::connect(hWnd, &QObject::destroyed, [hWnd]() {
    if (CWnd* pWnd = Permanent().take(hWnd)) pWnd->ForgetWindow();
  });
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  // Removes the entry only when it points at this object, so another object's link is never
  // dropped.
  if (hWnd && Permanent().value(hWnd) == this) Permanent().remove(hWnd);
  m_hWnd = nullptr;
  return hWnd;
}

void CWnd::ForgetWindow() {
  m_hWnd = nullptr;
  m_bOwnsWindow = false;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  delete m_hWnd;  // its destroyed signal detaches this object
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return 0;
  struct Dispatching {
    int& n;
    explicit Dispatching(int& count) : n(count) { ++n; }
    ~Dispatching() { --n; }
  } dispatching(m_nDispatching);
  try {
    return WindowProc(nMsg, wParam, lParam);
  } catch (...) {
    try {
      // Rethrows what AfxCurrentException gives; a CException is reported and the message answers
      // 0.
      std::rethrow_exception(AfxCurrentException());
    } catch (const CException& e) {
      AfxReportException(e);
    }
  }
  return 0;
}

BOOL CWnd::PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return FALSE;
  // The QPointer turns null if the widget is deleted first, so a message queued for a destroyed
  // window finds no object and is dropped.
  QPointer<QWidget> pWidget = m_hWnd;
  // Posted during long work, it waits for the work, as the queue's input does.
  PostAfterWork(m_hWnd, [pWidget, nMsg, wParam, lParam]() {
    if (CWnd* pWnd = FromHandlePermanent(pWidget.data())) pWnd->SendMessage(nMsg, wParam, lParam);
  });
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
    return DefWindowProc(nMsg, wParam, lParam);
  }
  if (const MessageMapEntry* pEntry = FindMessageEntry(nMsg, 0)) return pEntry->pfnHandler(this, wParam, lParam);
  return DefWindowProc(nMsg, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  UINT nId = LOWORD(wParam);
  if (OnCmdMsg(nId)) return TRUE;
  // The application object takes what no window handles.
  if (nId >= ID_APP_COMMAND_FIRST && nId <= ID_APP_COMMAND_LAST) {
    if (CWinThread* pApp = AfxGetThread()) return pApp->OnCmdMsg(nId);
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  QWidget* pWindow = m_hWnd ? m_hWnd->window() : nullptr;
  switch (nMsg) {
    case WM_SYSCOMMAND:
      if (pWindow == nullptr) return 0;
      // The low four bits of wParam are masked off, so they never change the case chosen.
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: pWindow->showMinimized(); break;
        case SC_MAXIMIZE: pWindow->showMaximized(); break;
        case SC_RESTORE:
          // Clearing only the minimized flag keeps a maximized state, so such a window comes back
          // maximized.
          if (pWindow->isMinimized()) pWindow->setWindowState(pWindow->windowState() & ~Qt::WindowMinimized);
          else pWindow->showNormal();
          break;
        case SC_MOVE: StartKeyboardMoveResize(pWindow, false); break;
        case SC_SIZE: StartKeyboardMoveResize(pWindow, true); break;
        // Sent through SendMessage, so a WM_CLOSE entry in a derived map can refuse the close;
        // without one, WM_CLOSE destroys the window.
        case SC_CLOSE: SendMessage(WM_CLOSE); break;
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SETICON: {
      WindowSite* pSite = SiteOf(m_hWnd);
      if (pSite == nullptr) return 0;
      return reinterpret_cast<LRESULT>(pSite->SetIcon(reinterpret_cast<HICON>(lParam), wParam == ICON_BIG));
    }
    case WM_DROPFILES:
      DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    // Every other message, WM_PAINT and WM_SIZE included, answers 0 and does nothing.
    default:
      (void)lParam;
      return 0;
  }
}

void CWnd::OnSysCommand(UINT nId, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nId, lParam); }
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }
void CWnd::OnSize(UINT nType, int cx, int cy) { DefWindowProc(WM_SIZE, nType, MAKELPARAM(cx, cy)); }

void CWnd::SetWindowText(LPCTSTR pszText) {
  if (WindowSite* pSite = SiteOf(m_hWnd)) pSite->SetText(pszText);
}

void CWnd::GetWindowText(CString& rString) const {
  const WindowSite* pSite = SiteOf(m_hWnd);
  rString = pSite ? pSite->Text() : CString();
}

CMenu* CWnd::GetMenu() const {
  const WindowSite* pSite = SiteOf(m_hWnd);
  return pSite ? pSite->Menu() : nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  WindowSite* pSite = SiteOf(m_hWnd);
  if (pSite == nullptr || pSite->SystemMenu() == nullptr) return nullptr;
  if (bRevert) {
    pSite->ResetSystemMenu();
    return nullptr;
  }
  return pSite->SystemMenu();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

// Only a top-level window counts; a child widget always answers FALSE.
BOOL CWnd::IsIconic() const { return m_hWnd && m_hWnd->isWindow() && m_hWnd->isMinimized(); }
BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible(); }

BOOL CWnd::IsWindowEnabled() const {
  if (m_hWnd == nullptr) return FALSE;
  // A top-level window also reads as disabled while a modal window blocks it, its widget still
  // enabled.
  return m_hWnd->isEnabled() && !(m_hWnd->isWindow() && IsDisabledByModal(m_hWnd));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
  WindowSite* pSite = SiteOf(m_hWnd);
  // Without a site the widget's own size is used; without a widget the rectangle is empty.
  QWidget* pArea = pSite ? pSite->ClientArea() : m_hWnd;
  *lpRect = RECT{0, 0, pArea ? pArea->width() : 0, pArea ? pArea->height() : 0};
}

CWnd* CWnd::GetDlgItem(int nId) const {
  const WindowSite* pSite = SiteOf(m_hWnd);
  return pSite ? FromHandle(pSite->Child(nId)) : nullptr;
}

CWnd* CWnd::SetFocus() {
  QWidget* pPrevious = QApplication::focusWidget();
  if (m_hWnd) m_hWnd->setFocus(Qt::OtherFocusReason);
  return FromHandle(pPrevious);
}

int CWnd::MessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
  // Owned by this window's top-level window; without a widget, by GetSafeOwner's choice.
  return ShowMessageBox(m_hWnd ? m_hWnd->window() : GetSafeOwner(), pszText,
                        pszCaption ? pszCaption : AfxGetAppName(), nType);
}

int AfxMessageBox(LPCTSTR pszText, UINT nType) {
  return ShowMessageBox(CWnd::GetSafeOwner(), pszText, AfxGetAppName(), nType);
}

void AfxReportException(const CException& e) {
  // Memory exhaustion: exclamation icon, system-modal; every other exception: the stop icon.
  if (dynamic_cast<const CMemoryException*>(&e)) {
    AfxMessageBox(e.GetErrorMessage(), MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
  } else {
    AfxMessageBox(e.GetErrorMessage(), MB_ICONSTOP);
  }
}
