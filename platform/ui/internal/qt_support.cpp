#include "platform/ui/internal/qt_support.h"

#include <QApplication>

#include "platform/ui/internal/work_pump.h"

void AfxEnsureApplication() {
  // Long work lets the windows answer from the first window on.
  static const bool s_bPump = (InstallWorkPump(), true);
  (void)s_bPump;
  if (QCoreApplication::instance()) return;
  // Lives as long as the process: widgets and icons may outlast any scope.
  static int s_argc = 1;
  static char s_name[] = "veldrin";
  static char* s_argv[] = {s_name, nullptr};
  auto* pApp = new QApplication(s_argc, s_argv);
  pApp->setQuitOnLastWindowClosed(false);
}
