#include "platform/ui/help_engine.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/ui/internal/qt_support.h"

namespace {

// How long the desktop may take to say which application it would use.
constexpr int kQueryWaitMs = 5000;

// Whether the desktop names an application for addresses of scheme (a
// handler in its MIME associations, as xdg-mime answers).
bool DesktopHandles(const QString& scheme) {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("x-scheme-handler/") + scheme});
  if (!query.waitForFinished(kQueryWaitMs)) {
    query.kill();
    query.waitForFinished();
    return false;
  }
  return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
         !query.readAllStandardOutput().trimmed().isEmpty();
}

// Shows the manual page named like the help file, without its extension
// (veldrin(1) for /usr/bin/veldrin.HLP), whatever the command and context:
// through the application the desktop names for man: or help: addresses,
// else in a help viewer found on the PATH. FALSE when nothing can show it.
BOOL DesktopHelpEngine(HWND, LPCTSTR pszHelp, UINT, DWORD_PTR) {
  const QString page = QFileInfo(ToQt(pszHelp)).completeBaseName();
  if (page.isEmpty()) return FALSE;
  for (const QString& scheme : {QStringLiteral("man"), QStringLiteral("help")}) {
    if (DesktopHandles(scheme) && QProcess::startDetached(QStringLiteral("xdg-open"), {scheme + u':' + page})) {
      return TRUE;
    }
  }
  for (const QString& viewer : {QStringLiteral("yelp"), QStringLiteral("khelpcenter")}) {
    const QString path = QStandardPaths::findExecutable(viewer);
    if (!path.isEmpty() && QProcess::startDetached(path, {QStringLiteral("man:") + page})) return TRUE;
  }
  return FALSE;
}

HelpEngine g_pfnEngine = &DesktopHelpEngine;

}  // namespace

BOOL WinHelp(HWND hWndMain, LPCTSTR pszHelp, UINT uCommand, DWORD_PTR dwData) {
  return g_pfnEngine ? g_pfnEngine(hWndMain, pszHelp, uCommand, dwData) : FALSE;
}

HelpEngine AfxSetHelpEngine(HelpEngine pfnEngine) {
  HelpEngine pfnBefore = g_pfnEngine;
  g_pfnEngine = pfnEngine;
  return pfnBefore;
}
