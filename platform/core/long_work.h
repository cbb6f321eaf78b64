// Long work on the user-interface thread. A scan or an export runs there
// from its start to its end, as the program's one thread does all its
// work; between its steps it lets the window layer answer the window
// system (paint, the window manager's ping, a move or resize), at most
// every kPumpIntervalMs. Input waits meanwhile: the window layer holds it
// and hands it on, in its order, once the work is done.
//
// Without a window layer (the command-line program, the engine's tests) a
// step costs a look at the clock.
#pragma once

#include <chrono>
#include <thread>

#include "platform/core/win_types.h"

// What the window layer does for long work. All calls come on the thread
// that installed it.
class CWorkPump {
 public:
  virtual ~CWorkPump() = default;
  virtual void BeginWork() = 0;
  // Lets the windows answer. dProgress: the part of the work done, 0..1,
  // or negative when the work does not know its length.
  virtual void Pump(double dProgress) = 0;
  // The work is done (also when it failed).
  virtual void EndWork() = 0;
};

// Installs the window layer's pump for the calling thread (null removes
// it). Long work on other threads is not pumped.
void AfxSetWorkPump(CWorkPump* pPump);

// One piece of long work, for as long as the object lives.
class CLongWork {
 public:
  static constexpr int kPumpIntervalMs = 50;

  CLongWork();
  ~CLongWork();
  CLongWork(const CLongWork&) = delete;
  CLongWork& operator=(const CLongWork&) = delete;

  // Between two steps: nDone of nTotal units are done (nTotal 0: the
  // length is not known). Pumps when the last pump is kPumpIntervalMs ago.
  void Step(ULONGLONG nDone, ULONGLONG nTotal) {
    if (m_pPump && std::chrono::steady_clock::now() >= m_next) Pump(nDone, nTotal);
  }

 private:
  void Pump(ULONGLONG nDone, ULONGLONG nTotal);

  CWorkPump* m_pPump;
  std::chrono::steady_clock::time_point m_next;
};
