#include "platform/ui/internal/launcher_entry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QVariantMap>
#include <cstdlib>

namespace {

// A change of the bar is sent at most this often.
constexpr int kSendIntervalMs = 200;

struct Entry {
  bool bShown = false;
  double dSent = -1;
  QElapsedTimer sent;
};

Entry& TheEntry() {
  static Entry s_entry;
  return s_entry;
}

// The session bus, when there is one. Only a bus the session names is
// used: one that would have to be started for the program is none.
bool HaveSessionBus() {
  static const bool s_bHave = [] {
    const char* pszAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (pszAddress == nullptr || *pszAddress == '\0') return false;
    return QDBusConnection::sessionBus().isConnected();
  }();
  return s_bHave;
}

void Send(const QVariantMap& properties) {
  QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/veldrin"),
                                                    QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                    QStringLiteral("Update"));
  // The desktop entry the program's windows belong to.
  message << QStringLiteral("application://%1.desktop").arg(QGuiApplication::desktopFileName()) << properties;
  QDBusConnection::sessionBus().send(message);
}

}  // namespace

void ShowLauncherProgress(double dProgress) {
  Entry& entry = TheEntry();
  if (dProgress < 0 || !HaveSessionBus()) return;
  if (entry.bShown && (entry.sent.elapsed() < kSendIntervalMs || dProgress == entry.dSent)) return;
  Send({{QStringLiteral("progress"), dProgress}, {QStringLiteral("progress-visible"), true}});
  entry.bShown = true;
  entry.dSent = dProgress;
  entry.sent.start();
}

void EndLauncherProgress() {
  Entry& entry = TheEntry();
  if (!entry.bShown) return;
  Send({{QStringLiteral("progress"), 1.0}, {QStringLiteral("progress-visible"), true}});
  Send({{QStringLiteral("progress-visible"), false}});
  entry.bShown = false;
  entry.dSent = -1;
}
