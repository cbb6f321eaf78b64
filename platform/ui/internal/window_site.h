// The one interface between a CWnd and the widget that shows it (inside
// platform/ui only). The dialog window and every kind of control the window
// layer makes implement it; CWnd asks its widget through it and never looks
// at the widget's type.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/handles.h"

class CMenu;

class WindowSite {
 public:
  // The window's text: a dialog's caption, a control's text.
  virtual CString Text() const = 0;
  virtual void SetText(LPCTSTR pszText) = 0;
  // Sets the large (bBig) or small window icon; answers the previous one.
  virtual HICON SetIcon(HICON /*hIcon*/, bool /*bBig*/) { return nullptr; }
  // The menu bar and the system menu, or null.
  virtual CMenu* Menu() const { return nullptr; }
  virtual CMenu* SystemMenu() const { return nullptr; }
  // Puts the system menu's standard items back, dropping added ones.
  virtual void ResetSystemMenu() {}
  // The widget whose size is the client area and on which painting happens.
  virtual QWidget* ClientArea() = 0;
  // The control with this id, or null.
  virtual QWidget* Child(int /*nId*/) const { return nullptr; }
  // The help context the window answers for the Help key, or 0.
  virtual DWORD HelpContext() const { return 0; }

 protected:
  ~WindowSite() = default;
};

// The site of hWnd, or null for a widget the window layer did not make (the
// parts of a common dialog).
WindowSite* SiteOf(HWND hWnd);
