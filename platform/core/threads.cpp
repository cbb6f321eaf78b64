#include "platform/core/threads.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/memory_budget.h"

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// A heap of their own per thread would reserve 64 MiB of address space
// each; the threads' allocations are few and large.
void ShareOneHeap() {
  static std::once_flag once;
  std::call_once(once, [] { ::mallopt(M_ARENA_MAX, 1); });
}

// What a new thread's stack takes of the address space: the stack limit,
// as the C library sizes new threads' stacks by it.
size_t StackSize() {
  rlimit limit;
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 8 << 20;
  return limit.rlim_cur;
}

}  // namespace

int ThreadsToStart(int nThreads, size_t nBytesEach) {
  if (nThreads <= 1) return 1;
  const size_t nLeft = AddressSpaceLeft();
  if (nLeft == SIZE_MAX) return nThreads;
  ShareOneHeap();
  // Half of what the limit leaves, so that the work done on fewer threads
  // still finds the rest.
  const size_t nEach = StackSize() + nBytesEach;
  const size_t nFit = nLeft / 2 / nEach;
  return static_cast<int>(std::max<size_t>(1, std::min<size_t>(nThreads, nFit)));
}

void ParallelFor(size_t n, int nThreads, size_t nAlign, const std::function<void(size_t, size_t)>& fn) {
  nThreads = ThreadsToStart(nThreads, 0);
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
