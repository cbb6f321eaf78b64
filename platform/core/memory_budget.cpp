#include "platform/core/memory_budget.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/core/exception.h"

namespace {

constexpr size_t kHugePage = 2 << 20;
constexpr size_t kUnknown = std::numeric_limits<size_t>::max();

// The address space this process uses, from /proc/self/statm.
size_t AddressSpaceUsed() {
  std::ifstream statm("/proc/self/statm");
  size_t nPages = 0;
  if (!(statm >> nPages)) return 0;
  return nPages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// MemAvailable of /proc/meminfo: what the machine can give without swapping.
size_t MachineAvailable() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  size_t nKiB;
  std::string unit;
  while (meminfo >> key >> nKiB >> unit) {
    if (key == "MemAvailable:") return nKiB * 1024;
  }
  return kUnknown;
}

size_t ReadNumber(const std::string& path) {
  std::ifstream in(path);
  size_t n;
  return in >> n ? n : kUnknown;  // "max" reads as no number
}

// What this process's control group (cgroup v2) may still use.
size_t GroupAvailable() {
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroup, line)) {
    if (line.rfind("0::", 0) != 0) continue;
    const std::string dir = "/sys/fs/cgroup" + line.substr(3);
    const size_t nMax = ReadNumber(dir + "/memory.max");
    const size_t nCurrent = ReadNumber(dir + "/memory.current");
    if (nMax == kUnknown || nCurrent == kUnknown) return kUnknown;
    return nMax > nCurrent ? nMax - nCurrent : 0;
  }
  return kUnknown;
}

bool Fits(size_t nBytes) {
  rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      AddressSpaceUsed() + nBytes + kMemoryReserve > limit.rlim_cur) {
    return false;
  }
  for (size_t nAvailable : {MachineAvailable(), GroupAvailable()}) {
    if (nAvailable != kUnknown && nBytes + kMemoryReserve > nAvailable) return false;
  }
  return true;
}

}  // namespace

void* AllocateRowMemory(size_t nBytes) {
  nBytes = (nBytes + kHugePage - 1) / kHugePage * kHugePage;
  if (!Fits(nBytes)) AfxThrowMemoryException();
  void* p = std::aligned_alloc(kHugePage, nBytes);
  if (p == nullptr) AfxThrowMemoryException();
  ::madvise(p, nBytes, MADV_HUGEPAGE);
  return p;
}

void FreeRowMemory(void* p) { std::free(p); }
