// Makes reads and writes of files slow, for as long as an object lives, as
// a slow disk or a network share would: work over a file then outlasts a
// few turns of the window whatever the machine's speed.
#pragma once

#include <unistd.h>

#include <atomic>

#include "platform/core/file.h"

// Every read of a file takes nMicros longer.
class SlowReads {
 public:
  explicit SlowReads(int nMicros) : m_pfnBefore(AfxSetReadFunction(&Read)) { s_nMicros = nMicros; }
  ~SlowReads() { AfxSetReadFunction(m_pfnBefore); }
  SlowReads(const SlowReads&) = delete;
  SlowReads& operator=(const SlowReads&) = delete;

 private:
  static ssize_t Read(int fd, void* pBuf, size_t nCount, ULONGLONG nPosition, bool bStream) {
    ::usleep(static_cast<useconds_t>(s_nMicros.load()));
    return bStream ? ::read(fd, pBuf, nCount) : ::pread(fd, pBuf, nCount, static_cast<off_t>(nPosition));
  }

  static inline std::atomic<int> s_nMicros{0};
  AfxReadFunction m_pfnBefore;
};

// Every write to a file takes nMicros longer.
class SlowWrites {
 public:
  explicit SlowWrites(int nMicros) : m_pfnBefore(AfxSetWriteFunction(&Write)) { s_nMicros = nMicros; }
  ~SlowWrites() { AfxSetWriteFunction(m_pfnBefore); }
  SlowWrites(const SlowWrites&) = delete;
  SlowWrites& operator=(const SlowWrites&) = delete;

 private:
  static ssize_t Write(int fd, const void* pBuf, size_t nCount) {
    ::usleep(static_cast<useconds_t>(s_nMicros.load()));
    return ::write(fd, pBuf, nCount);
  }

  static inline std::atomic<int> s_nMicros{0};
  AfxWriteFunction m_pfnBefore;
};
