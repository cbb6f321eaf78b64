#include "platform/ui/help_engine.h"

namespace {
HelpEngine g_pfnEngine = nullptr;
}  // namespace

BOOL WinHelp(HWND hWndMain, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData) {
  return g_pfnEngine ? g_pfnEngine(hWndMain, pszHelp, uCommand, dwData) : FALSE;
}

HelpEngine AfxSetHelpEngine(HelpEngine pfnEngine) {
  HelpEngine pfnBefore = g_pfnEngine;
  g_pfnEngine = pfnEngine;
  return pfnBefore;
}
