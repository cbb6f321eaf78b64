// CWinApp: the application object, the entry point and the Help command.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/handles.h"
#include "platform/ui/help_engine.h"
#include "platform/ui/win_thread.h"

// The application title string; when present it names the application.
enum : UINT { AFX_IDS_APP_TITLE = 57344 };

class CWinApp : public CWinThread {
 public:
  // The one application object; pszAppName null names it after the
  // executable (or the title string).
  explicit CWinApp(LPCTSTR pszAppName = nullptr);
  ~CWinApp() override;

  // Derives the names from the executable's full path (AfxWinMain passes
  // the running executable's): m_pszExeName is its file name without the
  // extension, m_pszHelpFilePath the path with the extension replaced by
  // ".HLP", and m_pszAppName the constructor's name, else string
  // AFX_IDS_APP_TITLE, else the executable's name.
  void InitNames(LPCTSTR pszModulePath);

  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  // The application's message loop, for an InitInstance that returns TRUE.
  virtual int Run();
  virtual int ExitInstance();

  // Asks the help engine for dwData of the help file m_pszHelpFilePath on
  // behalf of the main window; says "Failed to launch help." when it cannot.
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

  // The icon group nId of the resources, with all its images; null when
  // there is none.
  HICON LoadIcon(UINT nId) const;
  // Kept for the program's start-up; controls look the same on every version.
  BOOL Enable3dControlsStatic() { return TRUE; }

  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;

  // ID_HELP: asks the help engine for the context of the dialog that has
  // the keyboard focus (HID_BASE_RESOURCE + its template id).
  void OnHelp();

  DECLARE_MESSAGE_MAP()

 private:
  CString m_strGivenName;
  CString m_strAppName;
  CString m_strExeName;
  CString m_strHelpFilePath;
};

CWinApp* AfxGetApp();

// The entry point: makes the QApplication, keeps the arguments for
// GetCommandLine, derives the names, then InitApplication and InitInstance.
// When InitInstance answers FALSE the result is ExitInstance's.
int AfxWinMain(int argc, char** argv);
