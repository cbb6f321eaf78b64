/*
 * Centres top-level windows over their owner or the work area, keeping them inside it.
 * CenterWhenShown defers this to a show-event filter. The filter first lets the window handle the
 * event, so that it has its final size, then asks the window manager for the frame extents and
 * centres by them.
 */
#include "platform/ui/internal/window_placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "platform/ui/internal/x11_window.h"

namespace {

// Lets the window handle its show event first, then centres it.
class CenterOnShowFilter : public QObject {
 public:
  CenterOnShowFilter(QWidget* pWindow, QWidget* pOwner) : QObject(pWindow), m_pOwner(pOwner) {}

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    // The filter resends the event to the window; m_bInside lets that nested delivery through
    // instead of recursing.
    if (pEvent->type() != QEvent::Show || m_bInside) return false;
    auto* pWindow = static_cast<QWidget*>(pObject);
    m_bInside = true;
    QCoreApplication::sendEvent(pWindow, pEvent);
    m_bInside = false;
    CenterWindow(pWindow, m_pOwner, RequestFrameExtents(pWindow));
    // Returning true stops the original delivery, which the resend has already handled.
    return true;
  }

 private:
  // Becomes null if the owner is destroyed, and the window is then centred on the primary screen.
  QPointer<QWidget> m_pOwner;
  bool m_bInside = false;
};

}  // namespace

void CenterWindow(QWidget* pWindow, QWidget* pOwner, const QMargins& frameMargins) {
  QScreen* pScreen = pOwner ? pOwner->screen() : QGuiApplication::primaryScreen();
  const QRect area = pScreen->availableGeometry();
  const bool bOverOwner = pOwner && pOwner->isVisible() && !pOwner->isMinimized();
  const QRect center = bOverOwner ? pOwner->frameGeometry() : area;
  // A window on screen is placed by its frame as it is; one about to appear
  // by its client area and the frame the window manager will put around it.
  const bool bByFrame = pWindow->isVisible() && frameMargins.isNull();
  const QRect frame = bByFrame ? pWindow->frameGeometry() : pWindow->geometry() + frameMargins;
  auto place = [](int nCenterFirst, int nCenterLength, int nAreaFirst, int nAreaLength, int nLength) {
    // Centre 100 with length 800 and window length 300 gives 500 - 150 = 350. If that sticks out
    // of the area, it is pushed back to the area's near or far edge.
    int nFirst = (nCenterFirst + nCenterFirst + nCenterLength) / 2 - nLength / 2;
    if (nFirst < nAreaFirst) nFirst = nAreaFirst;
    else if (nFirst + nLength > nAreaFirst + nAreaLength) nFirst = nAreaFirst + nAreaLength - nLength;
    return nFirst;
  };
  QPoint pos(place(center.left(), center.width(), area.left(), area.width(), frame.width()),
             place(center.top(), center.height(), area.top(), area.height(), frame.height()));
  // pos was computed for the frame; when placing by client area, the left and top margins shift it
  // to the client area's corner.
  if (!bByFrame) pos += QPoint(frameMargins.left(), frameMargins.top());
  pWindow->move(pos);
}

void CenterWhenShown(QWidget* pWindow, QWidget* pOwner) {
  // The filter is parented to the window, so it is deleted with it.
  pWindow->installEventFilter(new CenterOnShowFilter(pWindow, pOwner));
}
