#include "platform/core/threads.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

void ParallelFor(size_t n, int nThreads, size_t nAlign, const std::function<void(size_t, size_t)>& fn) {
  if (nThreads < 1) nThreads = 1;
  const size_t nUnits = (n + nAlign - 1) / nAlign;
  if (static_cast<size_t>(nThreads) > nUnits) nThreads = nUnits > 0 ? static_cast<int>(nUnits) : 1;
  auto range = [&](int k, size_t* pFirst, size_t* pLast) {
    *pFirst = std::min(n, nUnits * k / nThreads * nAlign);
    *pLast = std::min(n, nUnits * (k + 1) / nThreads * nAlign);
  };
  std::mutex mutex;
  std::exception_ptr error;
  auto run = [&](int k) {
    size_t first, last;
    range(k, &first, &last);
    try {
      if (first < last) fn(first, last);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!error) error = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  int k = 1;
  for (; k < nThreads; ++k) {
    try {
      threads.emplace_back(run, k);
    } catch (const std::system_error&) {
      break;
    }
  }
  // Ranges no thread could be started for run here.
  run(0);
  for (int j = k; j < nThreads; ++j) run(j);
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
}
