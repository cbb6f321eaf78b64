// Message box types and answers. The boxes themselves: AfxMessageBox and
// CWnd::MessageBox (wnd.h).
#pragma once

#include "platform/core/win_types.h"

enum : UINT {
  MB_OK = 0x0000,
  MB_YESNO = 0x0004,
  MB_TYPEMASK = 0x000F,
  MB_ICONHAND = 0x0010,
  MB_ICONSTOP = MB_ICONHAND,
  MB_ICONERROR = MB_ICONHAND,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONWARNING = MB_ICONEXCLAMATION,
  MB_ICONASTERISK = 0x0040,
  MB_ICONINFORMATION = MB_ICONASTERISK,
  MB_ICONMASK = 0x00F0,
  MB_SYSTEMMODAL = 0x1000,
};
