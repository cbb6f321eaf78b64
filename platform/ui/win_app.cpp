#include "platform/ui/win_app.h"

#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <climits>
#include <memory>

#include "platform/core/file.h"
#include "platform/core/resource_types.h"
#include "platform/ui/command_line.h"
#include "platform/ui/internal/icon_object.h"
#include "platform/ui/internal/qt_support.h"
#include "platform/ui/internal/window_site.h"
#include "platform/ui/wnd.h"

namespace {

CWinApp* g_pApp = nullptr;

CString RunningExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? CString(buffer, static_cast<int>(n)) : CString();
}

// The help context of the window nearest to the keyboard focus that has
// one, walking up parents; 0 when none on the way has one.
DWORD FocusHelpContext() {
  QWidget* pWidget = QApplication::focusWidget();
  if (pWidget == nullptr) pWidget = QApplication::activeWindow();
  for (; pWidget; pWidget = pWidget->parentWidget()) {
    if (const WindowSite* pSite = SiteOf(pWidget)) {
      if (DWORD dwContext = pSite->HelpContext()) return dwContext;
    }
  }
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR pszAppName) : m_strGivenName(pszAppName) {
  g_pApp = this;
  m_strAppName = m_strGivenName;
  m_pszAppName = m_strAppName;
  m_pszExeName = m_strExeName;
  m_pszHelpFilePath = m_strHelpFilePath;
}

CWinApp::~CWinApp() {
  if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::InitNames(LPCTSTR pszModulePath) {
  const CString strPath = pszModulePath;
  const int nName = strPath.ReverseFind('/') + 1;
  const int nDot = AfxFindExtension(strPath);
  const CString strStem = nDot >= 0 ? strPath.Left(nDot) : strPath;
  m_strExeName = strStem.Mid(nName);
  m_strHelpFilePath = strStem + ".HLP";
  if (!m_strGivenName.IsEmpty()) m_strAppName = m_strGivenName;
  else if (LPCTSTR pszTitle = AfxFindString(AFX_IDS_APP_TITLE)) m_strAppName = pszTitle;
  else m_strAppName = m_strExeName;
  m_pszAppName = m_strAppName;
  m_pszExeName = m_strExeName;
  m_pszHelpFilePath = m_strHelpFilePath;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  QApplication::exec();
  return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT nId) const { return AfxLoadIconGroup(nId); }

void CWinApp::OnHelp() {
  // Menus and mouse captures end before help is shown.
  while (QWidget* pPopup = QApplication::activePopupWidget()) pPopup->close();
  if (QWidget* pGrabber = QWidget::mouseGrabber()) pGrabber->releaseMouse();
  const DWORD dwContext = FocusHelpContext();
  if (dwContext) WinHelp(dwContext, HELP_CONTEXT);
  else WinHelp(0, HELP_FINDER);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  CWnd* pMain = AfxGetMainWnd();
  if (!::WinHelp(pMain ? pMain->m_hWnd : nullptr, m_pszHelpFilePath, nCmd, dwData)) {
    AfxMessageBox("Failed to launch help.");
  }
}

CWinApp* AfxGetApp() { return g_pApp; }

int AfxWinMain(int argc, char** argv) {
  static int s_argc;
  s_argc = argc;
  std::unique_ptr<QApplication> pQtApp;
  if (QCoreApplication::instance() == nullptr) {
    pQtApp = std::make_unique<QApplication>(s_argc, argv);
    pQtApp->setQuitOnLastWindowClosed(false);
  }
  AfxEnsureApplication();
  // What is left once Qt has taken its own options.
  AfxSetCommandLineArgs(s_argc, argv);
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  pApp->InitNames(RunningExecutablePath());
  // The window manager knows the windows by the executable's name and, as
  // their class, the same name capitalised (WM_CLASS "veldrin", "Veldrin");
  // the desktop entry has that name too.
  QString name = ToQt(pApp->m_pszExeName);
  QGuiApplication::setDesktopFileName(name);
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  QCoreApplication::setApplicationName(name);
  int nResult = -1;
  if (pApp->InitApplication()) nResult = pApp->InitInstance() ? pApp->Run() : pApp->ExitInstance();
  return nResult;
}
