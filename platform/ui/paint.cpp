/*
 * CPaintDC paints a window's client area, but only while that area is the widget the current
 * PaintScope paints. Otherwise m_hDC stays null, and DrawIcon draws nothing yet still answers
 * TRUE. GetSystemMetrics knows only the icon sizes.
 */
#include "platform/ui/paint.h"

#include <QPainter>
#include <QWidget>

#include "platform/ui/internal/icon_object.h"
#include "platform/ui/internal/paint_scope.h"
#include "platform/ui/internal/window_site.h"
#include "platform/ui/wnd.h"

struct PaintDevice {
  explicit PaintDevice(QWidget* pWidget) : painter(pWidget) {}
  QPainter painter;
};

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    // Every other index answers 0.
    default: return 0;
  }
}

CPaintDC::CPaintDC(CWnd* pWnd) {
  WindowSite* pSite = pWnd ? SiteOf(pWnd->m_hWnd) : nullptr;
  QWidget* pArea = pSite ? pSite->ClientArea() : nullptr;
  // A QPainter on a widget works only inside that widget's paint event, which the PaintScope check
  // ensures.
  if (pArea && pArea == PaintScope::Current()) m_hDC = new PaintDevice(pArea);
}

CPaintDC::~CPaintDC() { delete m_hDC; }

BOOL CPaintDC::DrawIcon(int x, int y, HICON hIcon) {
  if (hIcon == nullptr) return FALSE;
  if (m_hDC) {
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    QPainter& painter = m_hDC->painter;
    // The icon fills a 32×32 rectangle; IconPixmap gets the device pixel ratio along with the
    // width.
    painter.drawPixmap(QRect(x, y, cx, cy), IconPixmap(hIcon, cx, painter.device()->devicePixelRatioF()));
  }
  return TRUE;
}
