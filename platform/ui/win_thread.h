// CWinThread: the object of the program's one user-interface thread. The
// application object is one: it holds the main window and the application's
// name, which every window of the program reads.
#pragma once

#include "platform/ui/msg_map.h"

class CWnd;

class CWinThread : public CCmdTarget {
 public:
  // The process's thread object from now on.
  CWinThread();
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;

  CWnd* m_pMainWnd = nullptr;
  // The application's name, the caption of its message boxes; CWinApp
  // derives it.
  LPCTSTR m_pszAppName = nullptr;
};

// The thread object, or null.
CWinThread* AfxGetThread();
// Its main window, or null.
CWnd* AfxGetMainWnd();
// Never null; empty without a thread object.
LPCTSTR AfxGetAppName();
