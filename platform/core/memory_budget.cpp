#include "platform/core/memory_budget.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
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

// This process's control group (cgroup v2) folder, or empty.
std::string GroupDirectory() {
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroup, line)) {
    if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
  }
  return {};
}

// What this process's control group may still use.
size_t GroupAvailable() {
  static const std::string dir = GroupDirectory();  // looked up once
  if (dir.empty()) return kUnknown;
  const size_t nMax = ReadNumber(dir + "/memory.max");
  const size_t nCurrent = ReadNumber(dir + "/memory.current");
  if (nMax == kUnknown || nCurrent == kUnknown) return kUnknown;
  return nMax > nCurrent ? nMax - nCurrent : 0;
}

size_t RowMemorySize(size_t nBytes) { return (nBytes + kHugePage - 1) / kHugePage * kHugePage; }

bool Fits(size_t nBytes) {
  rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      AddressSpaceUsed() + nBytes + kAddressSpaceReserve > limit.rlim_cur) {
    return false;
  }
  for (size_t nAvailable : {MachineAvailable(), GroupAvailable()}) {
    if (nAvailable != kUnknown && nBytes + kMemoryReserve > nAvailable) return false;
  }
  return true;
}

}  // namespace

void* AllocateRowMemory(size_t nBytes) {
  nBytes = RowMemorySize(nBytes);
  if (!Fits(nBytes)) AfxThrowMemoryException();
  // Straight from the system, so that freeing gives the address space back
  // at once and the limits above see what the rows hold; a huge page's
  // worth more, to cut an aligned block out of.
  void* pMapped = ::mmap(nullptr, nBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pMapped == MAP_FAILED) AfxThrowMemoryException();
  char* pStart = static_cast<char*>(pMapped);
  char* p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(pStart) + kHugePage - 1) & ~(kHugePage - 1));
  if (p > pStart) ::munmap(pStart, p - pStart);
  if (pStart + kHugePage > p) ::munmap(p + nBytes, pStart + kHugePage - p);
  ::madvise(p, nBytes, MADV_HUGEPAGE);
  return p;
}

void FreeRowMemory(void* p, size_t nBytes) {
  if (p != nullptr) ::munmap(p, RowMemorySize(nBytes));
}
