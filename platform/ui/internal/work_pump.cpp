#include "platform/ui/internal/work_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/long_work.h"
#include "platform/ui/internal/launcher_entry.h"

namespace {

// Work shorter than this shows no progress on the taskbar.
constexpr int kProgressAfterMs = 500;

struct Held {
  QPointer<QObject> pContext;
  std::function<void()> fn;
};

class WindowPump final : public CWorkPump {
 public:
  void BeginWork() override {
    if (m_nDepth++ > 0) return;
    m_started.start();
    ++m_nWork;
    m_nRefreshIntervalMs = kRefreshDuringWorkMs;
  }

  void Pump(double dProgress) override {
    if (std::function<void()> fnShow = std::exchange(m_fnShow, nullptr)) fnShow();
    // Paint, expose, the window manager's messages and pings, posted
    // events; keys, the mouse and the close box (WM_DELETE_WINDOW) stay
    // queued in the window system's order, for the event loop after the
    // work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_started.elapsed() >= kProgressAfterMs) ShowLauncherProgress(dProgress);
  }

  void EndWork() override {
    if (--m_nDepth > 0) return;
    EndLauncherProgress();
    for (Held& held : std::exchange(m_held, {})) {
      if (held.pContext) QMetaObject::invokeMethod(held.pContext, std::move(held.fn), Qt::QueuedConnection);
    }
  }

  int m_nDepth = 0;
  int m_nWork = 0;           // pieces of long work so far
  int m_nRefreshedWork = 0;  // the last one that had a refresh
  qint64 m_nRefreshIntervalMs = kRefreshDuringWorkMs;
  QElapsedTimer m_started;
  std::vector<Held> m_held;
  std::function<void()> m_fnShow;
};

WindowPump& ThePump() {
  static WindowPump s_pump;
  return s_pump;
}

}  // namespace

void InstallWorkPump() { AfxSetWorkPump(&ThePump()); }

bool IsWorking() { return ThePump().m_nDepth > 0; }

void PostAfterWork(QObject* pContext, std::function<void()> fn) {
  if (IsWorking()) ThePump().m_held.push_back({pContext, std::move(fn)});
  else QMetaObject::invokeMethod(pContext, std::move(fn), Qt::QueuedConnection);
}

void PostRefresh(QObject* pContext, const std::function<void()>& fn) {
  // The first refresh of a piece of work comes at once: the first rows show
  // soon, and there are few of them.
  WindowPump& pump = ThePump();
  if (!IsWorking() || pump.m_nRefreshedWork != pump.m_nWork) {
    if (IsWorking()) pump.m_nRefreshedWork = pump.m_nWork;
    QMetaObject::invokeMethod(pContext, fn, Qt::QueuedConnection);
    return;
  }
  // A refresh that took long waits longer for the next: refreshing takes
  // at most a fortieth of the work's time, well inside what the live rows
  // may cost the scan.
  QTimer::singleShot(static_cast<int>(pump.m_nRefreshIntervalMs), pContext, [fn]() {
    QElapsedTimer took;
    took.start();
    fn();
    ThePump().m_nRefreshIntervalMs = std::max<qint64>(kRefreshDuringWorkMs, 40 * took.elapsed());
  });
  PostAfterWork(pContext, fn);
}

void SetShowOnFirstPump(std::function<void()> fn) { ThePump().m_fnShow = std::move(fn); }
