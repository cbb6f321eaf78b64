// Where top-level windows come up (inside platform/ui only).
#pragma once

#include <QMargins>

class QWidget;

// Centres pWindow's frame over its owner's frame, or on the work area when
// it has no owner to show it over, then moves it back inside the work area
// where it would stick out. The size stays. frameMargins: what the window
// manager will put around the window, before it appears on screen; null
// once it is there (or without a window manager).
void CenterWindow(QWidget* pWindow, QWidget* pOwner, const QMargins& frameMargins);

// Centres pWindow by CenterWindow each time it is shown, once its own show
// handling has given it its size and before it appears: for windows that
// size themselves as they are shown, such as message boxes.
void CenterWhenShown(QWidget* pWindow, QWidget* pOwner);
