#include "platform/core/memory_budget.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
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

// A mount's field of /proc/self/mountinfo, its blanks and backslashes
// written as octal escapes ("\040"), read back.
std::string Unescape(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
      text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

bool HasItem(const std::string& list, const std::string& item) {
  return ("," + list + ",").find("," + item + ",") != std::string::npos;
}

// A hierarchy that holds memory limits: where it is mounted, and which of
// its folders that mount shows.
struct MemoryHierarchy {
  bool bV2;
  std::string root;        // the folder of the hierarchy at the mount point
  std::string mountPoint;
};

std::vector<MemoryHierarchy> MemoryHierarchies(const char* pszMountInfo) {
  std::vector<MemoryHierarchy> hierarchies;
  std::ifstream in(pszMountInfo);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, field;
    if (!(fields >> id >> parent >> device >> root >> mountPoint)) continue;
    while (fields >> field && field != "-") {
    }
    std::string type, source, options;
    if (!(fields >> type >> source >> options)) continue;
    if (type == "cgroup2" || (type == "cgroup" && HasItem(options, "memory"))) {
      hierarchies.push_back({type == "cgroup2", Unescape(root), Unescape(mountPoint)});
    }
  }
  return hierarchies;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ControlGroupMemoryFiles(const char* pszCgroupFile,
                                                                         const char* pszMountInfo) {
  std::vector<std::pair<std::string, std::string>> files;
  const std::vector<MemoryHierarchy> hierarchies = MemoryHierarchies(pszMountInfo);
  std::ifstream in(pszCgroupFile);
  std::string line;
  while (std::getline(in, line)) {
    // "4:memory:/user.slice/x" (v1), "0::/user.slice/x" (v2)
    const size_t colon1 = line.find(':'), colon2 = line.find(':', colon1 + 1);
    if (colon1 == std::string::npos || colon2 == std::string::npos) continue;
    const std::string controllers = line.substr(colon1 + 1, colon2 - colon1 - 1);
    const std::string group = line.substr(colon2 + 1);
    const bool bV2 = line.compare(0, colon1, "0") == 0 && controllers.empty();
    if (!bV2 && !HasItem(controllers, "memory")) continue;
    for (const MemoryHierarchy& h : hierarchies) {
      if (h.bV2 != bV2) continue;
      // The group's folder below the mount, and each one above it up to the
      // mount: a limit of any of them binds this process.
      std::string below = group;
      if (h.root != "/") {
        if (below.compare(0, h.root.size(), h.root) != 0) continue;
        below = below.substr(h.root.size());
      }
      while (true) {
        const std::string dir = h.mountPoint + below;
        if (bV2) {
          files.emplace_back(dir + "/memory.max", dir + "/memory.current");
        } else {
          files.emplace_back(dir + "/memory.limit_in_bytes", dir + "/memory.usage_in_bytes");
        }
        const size_t slash = below.find_last_of('/');
        if (below.empty() || slash == std::string::npos) break;
        below.erase(slash);
      }
    }
  }
  return files;
}

size_t ControlGroupMemoryLeft(const std::vector<std::pair<std::string, std::string>>& files) {
  size_t nLeft = kUnknown;
  for (const auto& [limitFile, usageFile] : files) {
    const size_t nLimit = ReadNumber(limitFile);
    if (nLimit == kUnknown) continue;
    const size_t nUsage = ReadNumber(usageFile);
    if (nUsage == kUnknown) continue;
    nLeft = std::min(nLeft, nLimit > nUsage ? nLimit - nUsage : 0);
  }
  return nLeft;
}

namespace {

// What this process's control groups may still use.
size_t GroupAvailable() {
  static const auto files = ControlGroupMemoryFiles("/proc/self/cgroup", "/proc/self/mountinfo");  // found once
  return ControlGroupMemoryLeft(files);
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

size_t AddressSpaceLeft() {
  rlimit limit;
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const size_t nUsed = AddressSpaceUsed();
  return limit.rlim_cur > nUsed ? limit.rlim_cur - nUsed : 0;
}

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
