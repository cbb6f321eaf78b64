// An address-space limit (RLIMIT_AS) for tests of running out of memory.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceIsLimitable = false;  // the sanitizer reserves terabytes
#else
constexpr bool kAddressSpaceIsLimitable = true;
#endif

// Sets the soft limit nMoreBytes above the address space the process uses
// now, for as long as it lives; Set() answers whether it could.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(size_t nMoreBytes) {
    std::ifstream statm("/proc/self/statm");
    size_t nPages = 0;
    if (!(statm >> nPages) || getrlimit(RLIMIT_AS, &m_before) != 0) return;
    rlimit limit = m_before;
    limit.rlim_cur = nPages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + nMoreBytes;
    m_bSet = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() {
    if (m_bSet) setrlimit(RLIMIT_AS, &m_before);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  bool Set() const { return m_bSet; }

 private:
  rlimit m_before{};
  bool m_bSet = false;
};
