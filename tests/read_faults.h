// Makes reads of files fail from a chosen position on, for as long as it
// lives, as a disk with a bad place would: a read that reaches the place
// gives the bytes before it, and a read that starts there fails with EIO.
#pragma once

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/core/file.h"

class ReadFaultAt {
 public:
  explicit ReadFaultAt(ULONGLONG nPosition) {
    s_nPosition = nPosition;
    m_pfnBefore = AfxSetReadFunction(&Read);
  }
  ~ReadFaultAt() { AfxSetReadFunction(m_pfnBefore); }
  ReadFaultAt(const ReadFaultAt&) = delete;
  ReadFaultAt& operator=(const ReadFaultAt&) = delete;

 private:
  static ssize_t Read(int fd, void* pBuf, size_t nCount, ULONGLONG nPosition, bool bStream) {
    const ULONGLONG nBad = s_nPosition.load();
    if (nPosition >= nBad) {
      errno = EIO;
      return -1;
    }
    nCount = std::min<ULONGLONG>(nCount, nBad - nPosition);
    return bStream ? ::read(fd, pBuf, nCount) : ::pread(fd, pBuf, nCount, static_cast<off_t>(nPosition));
  }

  static inline std::atomic<ULONGLONG> s_nPosition{0};
  AfxReadFunction m_pfnBefore;
};
