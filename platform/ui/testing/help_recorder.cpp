/*
 * Construction puts Record in as the help engine and keeps the one it replaces for the destructor
 * to restore. Record is static, so it reaches the live recorder through g_pRecorder.
 */
#include "platform/ui/testing/help_recorder.h"

namespace uitest {
namespace {
HelpRecorder* g_pRecorder = nullptr;
}  // namespace

HelpRecorder::HelpRecorder() : m_pfnBefore(AfxSetHelpEngine(&HelpRecorder::Record)) { g_pRecorder = this; }

HelpRecorder::~HelpRecorder() {
  AfxSetHelpEngine(m_pfnBefore);
  g_pRecorder = nullptr;
}

BOOL HelpRecorder::Record(HWND, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData) {
  if (g_pRecorder) g_pRecorder->m_requests.push_back(HelpRequest{pszHelp, uCommand, dwData});
  // FALSE: the help could not be shown.
  return FALSE;
}

}  // namespace uitest
