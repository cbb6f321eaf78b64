// The window layer's part in long work on the user-interface thread (inside
// platform/ui only): while a scan or an export runs, the windows are
// painted and answer the window manager, and what would start a handler is
// held until the work is done.
#pragma once

#include <functional>

class QObject;

// Installs the pump for the application's thread; once.
void InstallWorkPump();

// Whether long work is running.
bool IsWorking();

// Runs fn at a later turn of the event loop, while pContext lives: queued
// now, or, while long work runs, once it is done, in the order the calls
// came. What the user asked for (a drop, a close, a posted message) waits
// so; no handler runs inside the work.
void PostAfterWork(QObject* pContext, std::function<void()> fn);

// Runs fn, a view's refresh from its data, at a later turn of the event
// loop: queued now; during long work, queued the first time, then after
// kRefreshDuringWorkMs (or forty times as long as the last refresh took),
// and again once the work is done. Long work adds rows by the hundred
// thousand, and each refresh costs the view a pass over all of them: a few
// keep it live at a small part of the work's time.
constexpr int kRefreshDuringWorkMs = 500;
void PostRefresh(QObject* pContext, const std::function<void()>& fn);

// fn shows the window being initialised; the first pump of long work
// during its initialisation calls it, so that a long start-up scan runs
// with the window on screen. Null: nothing to show.
void SetShowOnFirstPump(std::function<void()> fn);
