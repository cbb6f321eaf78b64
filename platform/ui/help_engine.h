// The platform's help engine, which shows topics of help files.
#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/messages.h"

// Help engine commands.
enum : UINT { HELP_CONTEXT = 0x0001, HELP_FINDER = 0x000B };
// A dialog's help context is this plus its template id.
enum : DWORD { HID_BASE_RESOURCE = 0x20000 };

// Asks the help engine, on behalf of hWndMain, for dwData (a topic's context
// for HELP_CONTEXT) of the help file pszHelp; answers whether it could be
// started. This system's engine is the desktop's help viewer: it shows the
// manual page named like the help file without its extension, whatever the
// topic, through the application the desktop names for man: or help:
// addresses (xdg-mime, xdg-open), else yelp or khelpcenter from the PATH;
// FALSE when none of them is there.
BOOL WinHelp(HWND hWndMain, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData);

// The seam where a help engine plugs in (tests put a recorder there): WinHelp
// calls pfnEngine from now on; null leaves no engine. Answers the one before.
typedef BOOL (*HelpEngine)(HWND hWndMain, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData);
HelpEngine AfxSetHelpEngine(HelpEngine pfnEngine);
