// A help engine for tests: takes the help engine's place while it lives and
// records what it is asked. Like the desktop's engine where nothing can show
// the manual page, it cannot be started, so the program says so.
#pragma once

#include <vector>

#include "platform/core/cstring.h"
#include "platform/ui/help_engine.h"

namespace uitest {

struct HelpRequest {
  CString strHelpFile;
  UINT nCmd;
  DWORD_PTR dwData;
};

class HelpRecorder {
 public:
  HelpRecorder();
  ~HelpRecorder();
  HelpRecorder(const HelpRecorder&) = delete;
  HelpRecorder& operator=(const HelpRecorder&) = delete;

  // What the help engine was asked, in order.
  const std::vector<HelpRequest>& Requests() const { return m_requests; }

 private:
  static BOOL Record(HWND hWndMain, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData);

  std::vector<HelpRequest> m_requests;
  HelpEngine m_pfnBefore;
};

}  // namespace uitest
