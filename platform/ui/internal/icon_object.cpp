/*
 * Loads icon groups from the resource table into cached icon handles, and draws a handle as a
 * square pixmap for a given size and device pixel ratio.
 */
#include "platform/ui/internal/icon_object.h"

#include <QHash>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/core/resource_types.h"
#include "platform/ui/internal/qt_support.h"

HICON AfxLoadIconGroup(UINT nId) {
  // Kept for good: handles to resources stay valid however often they are
  // loaded, and they are never destroyed after the application object.
  static auto* s_pLoaded = new QHash<const IconGroup*, IconObject*>;
  const IconGroup* pGroup = AfxFindIconGroup(nId);
  if (pGroup == nullptr) return nullptr;
  // A group loaded before returns its cached handle, so every load of one id gives the same
  // handle.
  if (IconObject* pIcon = s_pLoaded->value(pGroup, nullptr)) return pIcon;
  // QPixmap needs the application object, so it must exist before the first image is built.
  AfxEnsureApplication();
  auto* pIcon = new IconObject;
  for (int i = 0; i < pGroup->nImages; ++i) {
    QPixmap image(pGroup->pImages[i].ppXpm);
    // Images that fail to load are skipped; a group with none gives an empty icon, which
    // IconPixmap turns into a null pixmap.
    if (!image.isNull()) pIcon->icon.addPixmap(image);
  }
  s_pLoaded->insert(pGroup, pIcon);
  return pIcon;
}

QPixmap IconPixmap(HICON hIcon, int cx, qreal ratio) {
  const QIcon icon = IconOf(hIcon);
  QList<QSize> sizes = icon.availableSizes();
  if (sizes.isEmpty()) return QPixmap();
  std::sort(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
  // Example: cx 16 at ratio 1.5 gives 24 device pixels; with sizes 16 and 32 the 32 is chosen and
  // scaled down to 24.
  const int cxDevice = qRound(cx * ratio);
  auto fits = std::find_if(sizes.begin(), sizes.end(), [cxDevice](const QSize& size) { return size.width() >= cxDevice; });
  QPixmap pixmap = icon.pixmap(fits != sizes.end() ? *fits : sizes.last(), 1.0);
  if (pixmap.width() != cxDevice) {
    const qreal scale = static_cast<qreal>(cxDevice) / pixmap.width();
    // A scale of 2 (16 to 32) repeats pixels; a scale of 0.75 (32 to 24) or 1.5 smooths.
    const bool bWhole = scale >= 1 && scale == std::floor(scale);
    pixmap = pixmap.scaled(cxDevice, cxDevice, Qt::IgnoreAspectRatio,
                           bWhole ? Qt::FastTransformation : Qt::SmoothTransformation);
  }
  // The ratio makes the pixmap paint as cx pixels, not cxDevice.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}
