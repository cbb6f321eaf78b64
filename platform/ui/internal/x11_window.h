// What the window manager does for a top-level window when the program runs
// on X11: the frame it puts around the window, and its move and resize (inside
// platform/ui only). On any other platform, or without a window manager that
// offers these (EWMH), they answer that nothing was done.
#pragma once

#include <QMargins>

class QWidget;

// Asks the window manager, before pWindow is first shown, which frame it will
// put around it (_NET_REQUEST_FRAME_EXTENTS), and waits a little for the
// answer. Null margins when there is none.
QMargins RequestFrameExtents(QWidget* pWindow);

// Sends what is waiting for the X server now (a new caption, say), rather
// than at the next turn of the event loop.
void FlushWindowSystem();

// Whether the window manager moves and resizes windows when asked
// (_NET_WM_MOVERESIZE).
bool CanMoveResizeWindows();

// Starts the window manager's move (bSize false) or resize of pWindow, led by
// the arrow keys and the mouse until Enter or a click ends it and Esc puts the
// window back, as the system menu's Move and Size do. Answers whether it
// could be started.
bool StartKeyboardMoveResize(QWidget* pWindow, bool bSize);
