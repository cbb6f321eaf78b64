// Memory for a list's rows, the one thing in the program that grows with
// its input. Rows stop growing, with the out-of-memory report, while enough
// is left for the program to go on: to show the report, and to scroll,
// search and export the rows it has. Linux hands out memory it does not
// have (overcommit) and ends a process that uses too much of it, so the
// limits are looked up rather than waited for.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What is kept free beside the rows: of the memory the machine or the
// control group has, and of the address-space limit, where every thread
// the window layer starts (a file dialog starts some) takes its stack and
// a heap arena of 64 MiB of address space at once.
constexpr size_t kMemoryReserve = 64 << 20;
constexpr size_t kAddressSpaceReserve = 192 << 20;

// nBytes for rows, 2 MiB-aligned and backed by huge pages where the system
// allows (a list of millions of rows then costs few page faults). Throws
// CMemoryException when the rows would leave less than kAddressSpaceReserve
// of the address-space limit (RLIMIT_AS), or less than kMemoryReserve of
// the memory the machine has available (MemAvailable) or of the memory its
// control groups may use.
void* AllocateRowMemory(size_t nBytes);
// What the address-space limit (RLIMIT_AS) leaves of the address space;
// SIZE_MAX without a limit.
size_t AddressSpaceLeft();
// Gives back what AllocateRowMemory(nBytes) gave.
void FreeRowMemory(void* p, size_t nBytes);

// The limit and usage files, in pairs, of the memory controller of each
// control group this process is in and of every group above it, for
// cgroup v1 (memory.limit_in_bytes) and v2 (memory.max): a parent's limit
// binds its children. pszCgroupFile and pszMountInfo are
// /proc/self/cgroup and /proc/self/mountinfo, or stand-ins in tests.
std::vector<std::pair<std::string, std::string>> ControlGroupMemoryFiles(const char* pszCgroupFile,
                                                                         const char* pszMountInfo);
// The least that any of those groups may still use (limit minus usage);
// SIZE_MAX when none has a limit.
size_t ControlGroupMemoryLeft(const std::vector<std::pair<std::string, std::string>>& files);
