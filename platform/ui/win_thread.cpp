/*
 * Keeps the most recently constructed thread object in one process-wide pointer, cleared only when
 * that same object is destroyed; the free functions read it.
 */
#include "platform/ui/win_thread.h"

namespace {
CWinThread* g_pThread = nullptr;
}  // namespace

CWinThread::CWinThread() { g_pThread = this; }

CWinThread::~CWinThread() {
  if (g_pThread == this) g_pThread = nullptr;
}

CWinThread* AfxGetThread() { return g_pThread; }
CWnd* AfxGetMainWnd() { return g_pThread ? g_pThread->m_pMainWnd : nullptr; }
LPCTSTR AfxGetAppName() { return g_pThread && g_pThread->m_pszAppName ? g_pThread->m_pszAppName : ""; }
