#include "platform/ui/internal/window_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Qt gives a plain top-level widget, as the template windows are, the role of
// a pane ("filler"); a screen reader looks for a frame or a dialog. Only the
// class name is consulted, not the object's type: Qt may ask while the window
// is still being built.
QAccessibleInterface* TopLevelWindowInterface(const QString& className, QObject* pObject) {
  if (className != QLatin1String("QWidget") || pObject == nullptr || !pObject->isWidgetType()) return nullptr;
  auto* pWidget = static_cast<QWidget*>(pObject);
  if (!pWidget->isWindow()) return nullptr;
  return new QAccessibleWidget(pWidget, pWidget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

void InstallWindowAccessibility() {
  static const bool s_bInstalled = (QAccessible::installFactory(TopLevelWindowInterface), true);
  (void)s_bInstalled;
}

void AnnounceNameChange(QWidget* pWindow) {
  QAccessibleEvent event(pWindow, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}
