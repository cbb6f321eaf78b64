/*
 * Turns dialog templates into Qt windows and runs them as dialogs. CreateFromTemplate builds the
 * DialogWindow with its owner, its size in the template font's dialog units and its controls, then
 * sends WM_INITDIALOG. A hook shows the window when the initialisation pumps events during long
 * work. DoModal runs a nested event loop, and EndDialog records the result and ends that loop or
 * hides the window. DestroyDialogWindow tears the window down, and the DDX functions bind controls
 * or move text between controls and members.
 */
#include "platform/ui/dialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/core/list_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/help_engine.h"
#include "platform/ui/internal/dialog_template.h"
#include "platform/ui/internal/dialog_window.h"
#include "platform/ui/internal/list_view_widget.h"
#include "platform/ui/internal/modal.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/internal/window_placement.h"
#include "platform/ui/internal/work_pump.h"
#include "platform/ui/internal/x11_window.h"
#include "platform/ui/win_thread.h"

namespace {

// The window a dialog made from its template, or null.
DialogWindow* WindowOf(const CDialog* pDialog) { return dynamic_cast<DialogWindow*>(pDialog->m_hWnd); }
// The dialog whose window the exchange works on is the one it was made with.
DialogWindow* WindowOf(CDataExchange* pDX) { return WindowOf(pDX->m_pDlgWnd); }

}  // namespace

// OK and Cancel commands reach the overridable OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  // The derived class's members are gone: lists bound to the window are not
  // touched any more.
  DestroyDialogWindow(false);
}

// Fails without side effects when the dialog already has a window or the template is unknown.
// Otherwise its run state is reset, so one object can create a window again.
BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd) {
  if (m_hWnd) return FALSE;
  const DlgTemplate* pTemplate = AfxFindDialogTemplate(nIDTemplate);
  if (pTemplate == nullptr) return FALSE;
  AfxEnsureApplication();
  m_nIDTemplate = nIDTemplate;
  m_nIDHelp = nIDTemplate;
  m_nModalResult = -1;
  m_bEnded = false;
  m_bCentred = false;

  // Owned by the parent's window; without a parent, by the main window.
  CWnd* pOwner = pParentWnd;
  // The main window is never made its own owner.
  if (pOwner == nullptr && AfxGetMainWnd() != this) pOwner = AfxGetMainWnd();
  QWidget* pOwnerWindow = pOwner && pOwner->m_hWnd ? pOwner->m_hWnd->window() : nullptr;

  auto* pWindow = new DialogWindow(*pTemplate, pOwnerWindow);
  // m_bModalRun is true only while DoModal creates the window.
  if (m_bModalRun) pWindow->setWindowModality(pOwnerWindow ? Qt::WindowModal : Qt::NonModal);
  Attach(pWindow);
  m_bOwnsWindow = true;
  pWindow->SetHelpContext(HID_BASE_RESOURCE + m_nIDHelp);
  const QFont font = DialogFont(*pTemplate);
  const DialogUnits units = DialogUnitsOf(font);
  pWindow->Client()->setFont(font);
  SetWindowText(pTemplate->pszCaption);
  // The template's sizes and position are dialog units of its own font.
  pWindow->SetClientSize(units.X(pTemplate->cx), units.Y(pTemplate->cy));
  // The template's position counts from the owner's client area, else from
  // the work area.
  QPoint origin = pOwnerWindow ? pOwnerWindow->mapToGlobal(QPoint(0, 0))
                               : QGuiApplication::primaryScreen()->availableGeometry().topLeft();
  // An owner that is a dialog counts from its client widget rather than its frame.
  if (auto* pOwnerDialog = dynamic_cast<DialogWindow*>(pOwnerWindow)) origin = pOwnerDialog->Client()->mapToGlobal(QPoint(0, 0));
  pWindow->move(origin + QPoint(units.X(pTemplate->x), units.Y(pTemplate->y)));
  pWindow->NotifySize();
  CreateControls(pWindow, units);

  // Captured before WM_INITDIALOG, so a move made by OnInitDialog turns centring off.
  const QPoint before = pWindow->pos();
  // A dialog that its initialisation did not move is centred.
  auto centre = [this, pWindow, pOwnerWindow, before]() {
    if (pWindow->pos() != before) return;
    CenterWindow(pWindow, pOwnerWindow, RequestFrameExtents(pWindow));
    m_bCentred = true;
  };
  // Long work in the initialisation (a start-up scan) runs with the window
  // on screen: placed as after the initialisation, and shown.
  bool bShown = false;
  const bool bWillShow = m_bModalRun || (pTemplate->dwStyle & WS_VISIBLE);
  if (bWillShow) {
    QPointer<DialogWindow> pGuard = pWindow;
    // The hook is cleared at 706 before this function returns, so capturing bShown by reference is
    // valid. The guard stops it if the window was destroyed, replaced or ended during the
    // initialisation.
    SetShowOnFirstPump([this, pGuard, &bShown, centre]() {
      if (pGuard == nullptr || WindowOf(this) != pGuard || m_bEnded) return;
      centre();
      ShowCreatedWindow();
      pGuard->activateWindow();
      bShown = true;
    });
  }
  // OnInitDialog's result: nonzero asks for focus on the first tab stop.
  const BOOL bSetFocus = static_cast<BOOL>(SendMessage(WM_INITDIALOG));
  if (bWillShow) SetShowOnFirstPump(nullptr);
  // An EndDialog during the initialisation keeps the window, so creation still succeeds with
  // m_bEnded set.
  if (WindowOf(this) != pWindow) return FALSE;  // destroyed meanwhile
  if (bSetFocus) pWindow->GotoControl(pWindow->FirstTabStop());
  // Not shown yet: it is centred now, and its caller shows it.
  if (!bShown) centre();
  return TRUE;
}

// A window manager frame that appears only on show changes the frame size; the comparison detects
// that.
void CDialog::ShowCreatedWindow() {
  DialogWindow* pWindow = WindowOf(this);
  const QSize size = pWindow->frameGeometry().size();
  pWindow->show();
  // Centred before its frame was known: again now, when the frame came
  // with showing.
  if (m_bCentred && pWindow->frameGeometry().size() != size) CenterWindow(pWindow, pWindow->parentWidget(), {});
}

// Returns -1 when creation fails. If the initialisation already ended the dialog, the loop is
// skipped and its result stands. The QPointer notices a window deleted while the loop runs.
INT_PTR CDialog::DoModal() {
  m_bModalRun = true;
  const bool bCreated = CreateFromTemplate(m_nIDTemplate, m_pParentWnd);
  m_bModalRun = false;
  if (!bCreated) return -1;
  QPointer<DialogWindow> pWindow = WindowOf(this);
  if (!m_bEnded) {
    QWidget* pOwner = pWindow->parentWidget();
    ModalScope modal(pWindow, pOwner);
    ShowCreatedWindow();
    pWindow->activateWindow();
    QEventLoop loop;
    pWindow->m_pLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (pWindow) {
      pWindow->m_pLoop = nullptr;
      pWindow->hide();
    }
  }
  const int nResult = m_nModalResult;
  DestroyDialogWindow(true);
  return nResult;
}

// Modeless: the window stays until DestroyWindow, and is shown only if its template says
// WS_VISIBLE.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  if (!CreateFromTemplate(nIDTemplate, pParentWnd)) return FALSE;
  DialogWindow* pWindow = WindowOf(this);
  if ((pWindow->Template().dwStyle & WS_VISIBLE) && !m_bEnded) ShowCreatedWindow();
  return TRUE;
}

// The result is stored even without a window. A running modal loop exits with it; otherwise the
// window is only hidden.
void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  DialogWindow* pWindow = WindowOf(this);
  if (pWindow == nullptr) return;
  if (pWindow->m_pLoop) pWindow->m_pLoop->exit(nResult);
  else pWindow->hide();
}

BOOL CDialog::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  DestroyDialogWindow(true);
  return TRUE;
}

// Ending a running loop first lets DoModal return. The window is detached before deletion, and
// deletion is deferred while a handler of this dialog is still dispatching.
void CDialog::DestroyDialogWindow(bool bUnbindLists) {
  DialogWindow* pWindow = WindowOf(this);
  if (pWindow == nullptr) return;
  if (pWindow->m_pLoop) pWindow->m_pLoop->exit(m_nModalResult);
  // A modeless dialog that goes while shown hands the activation back to its
  // owner; a modal one was hidden when its run ended.
  QWidget* pOwner = pWindow->parentWidget();
  const bool bWasShown = pWindow->isVisible();
  pWindow->hide();
  if (bWasShown && pOwner && pOwner->isVisible()) pOwner->activateWindow();
  if (bUnbindLists) {
    for (const auto& [pWidget, pList] : pWindow->m_lists) BindListView(pWidget, nullptr);
  }
  pWindow->m_lists.clear();
  const bool bBusy = m_nDispatching > 0;
  Detach();
  m_bOwnsWindow = false;
  // Inside one of its own handlers the widget is still on the stack.
  if (bBusy) pWindow->deleteLater();
  else delete pWindow;
}

// Direction follows bSaveAndValidate: TRUE copies controls into members, FALSE fills controls from
// them.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// Members are saved before the dialog ends with IDOK.
void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // OnInitDialog's result goes back as the focus flag that CreateFromTemplate reads.
  if (nMsg == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Closing a dialog is its Cancel.
  if (nMsg == WM_CLOSE) {
    DialogWindow* pWindow = WindowOf(this);
    QWidget* pCancel = pWindow ? pWindow->ItemWidget(IDCANCEL) : nullptr;
    // Passes the Cancel button's widget, or null without one, so the message map and any OnCancel
    // override run as if Cancel were clicked.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(pCancel));
    return 0;
  }
  return CWnd::DefWindowProc(nMsg, wParam, lParam);
}

void DDX_Control(CDataExchange* pDX, int nIdc, CEdit& rControl) {
  DialogWindow* pWindow = WindowOf(pDX);
  // An edit already attached is left as it is, so repeated exchanges attach once.
  if (pWindow && rControl.m_hWnd == nullptr) rControl.Attach(pWindow->ItemWidget(nIdc));
}

void DDX_Control(CDataExchange* pDX, int nIdc, CListCtrl& rList) {
  DialogWindow* pWindow = WindowOf(pDX);
  QWidget* pWidget = pWindow ? pWindow->ItemWidget(nIdc) : nullptr;
  if (pWidget == nullptr) return;
  // A pair already bound is skipped; each binding is recorded so DestroyDialogWindow can unbind
  // it.
  for (const auto& bound : pWindow->m_lists) {
    if (bound.first == pWidget && bound.second == &rList) return;
  }
  BindListView(pWidget, &rList);
  pWindow->m_lists.emplace_back(pWidget, &rList);
}

void DDX_Text(CDataExchange* pDX, int nIdc, CString& value) {
  DialogWindow* pWindow = WindowOf(pDX);
  WindowSite* pControl = pWindow ? SiteOf(pWindow->ItemWidget(nIdc)) : nullptr;
  // An id with no control site leaves the value and the control unchanged.
  if (pControl == nullptr) return;
  if (pDX->m_bSaveAndValidate) value = pControl->Text();
  else pControl->SetText(value);
}
