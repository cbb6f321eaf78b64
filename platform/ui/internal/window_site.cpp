/*
 * Finds a widget's WindowSite by dynamic cast; null when the widget doesn't implement it.
 */
#include "platform/ui/internal/window_site.h"

#include <QWidget>

WindowSite* SiteOf(HWND hWnd) { return dynamic_cast<WindowSite*>(hWnd); }
