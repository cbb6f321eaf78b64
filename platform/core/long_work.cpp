#include "platform/core/long_work.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<CWorkPump*> g_pPump{nullptr};
std::atomic<std::thread::id> g_pumpThread{};

}  // namespace

void AfxSetWorkPump(CWorkPump* pPump) {
  g_pumpThread = std::this_thread::get_id();
  g_pPump = pPump;
}

CLongWork::CLongWork()
    : m_pPump(g_pumpThread.load() == std::this_thread::get_id() ? g_pPump.load() : nullptr),
      m_next(std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpIntervalMs)) {
  if (m_pPump) m_pPump->BeginWork();
}

CLongWork::~CLongWork() {
  if (m_pPump) m_pPump->EndWork();
}

void CLongWork::Pump(ULONGLONG nDone, ULONGLONG nTotal) {
  // A file may grow while it is read: past its length counts as almost done.
  const double dProgress = nTotal == 0 ? -1.0 : std::min(static_cast<double>(nDone) / static_cast<double>(nTotal), 1.0);
  m_pPump->Pump(dProgress);
  // The next pump a whole interval after this one ended: a slow paint
  // leaves the work its share.
  m_next = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPumpIntervalMs);
}
