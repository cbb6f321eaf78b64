#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kWriteBufferSize = 64 * 1024;

ssize_t SystemRead(int fd, void* pBuf, size_t nCount, ULONGLONG nPosition, bool bStream) {
  return bStream ? ::read(fd, pBuf, nCount) : ::pread(fd, pBuf, nCount, static_cast<off_t>(nPosition));
}

std::atomic<AfxReadFunction> g_pfnRead{&SystemRead};

ssize_t SystemWrite(int fd, const void* pBuf, size_t nCount) { return ::write(fd, pBuf, nCount); }

std::atomic<AfxWriteFunction> g_pfnWrite{&SystemWrite};

[[noreturn]] void ThrowRead(int nErrno) {
  AfxThrowFileException(CFileException::OsErrorToCause(nErrno), nErrno, nullptr);
}

// Reads until nCount bytes are in, the end of the file, or an error; a
// stream only until some bytes came. An error after some bytes is left
// for the next call, which starts where it happened.
UINT ReadSome(int fd, BYTE* p, UINT nCount, ULONGLONG nPosition, bool bStream) {
  UINT nDone = 0;
  const AfxReadFunction pfnRead = g_pfnRead.load(std::memory_order_relaxed);
  while (nDone < nCount) {
    ssize_t n = pfnRead(fd, p + nDone, nCount - nDone, nPosition + nDone, bStream);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (nDone > 0) break;
      ThrowRead(errno);
    }
    if (n == 0) break;
    nDone += static_cast<UINT>(n);
    if (bStream) break;
  }
  return nDone;
}

// The working directory, or empty when it is gone or unreachable.
std::string WorkingDirectory() {
  std::string dir(256, '\0');
  while (getcwd(dir.data(), dir.size()) == nullptr) {
    if (errno != ERANGE) return {};
    dir.resize(dir.size() * 2);
  }
  dir.resize(std::strlen(dir.c_str()));
  // Linux answers "(unreachable)/..." for a folder outside the process's root.
  return dir[0] == '/' ? dir : std::string();
}

}  // namespace

CString AfxFullPath(LPCTSTR pszPath) {
  std::string path = pszPath ? pszPath : "";
  if (path.empty()) return CString();
  if (path[0] != '/') {
    const std::string dir = WorkingDirectory();
    if (!dir.empty()) path = dir + "/" + path;
  }
  // "a/./b" and "a//b" name what "a/b" names; a last "." step stays, as
  // "file/." fails where "file" opens.
  std::string full;
  size_t at = 0;
  while (at < path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string step = path.substr(at, slash - at);
    const bool bLast = slash >= path.size();
    if (!(step.empty() || (step == "." && !bLast))) {
      if (!full.empty() || path[0] == '/') full += '/';
      full += step;
    }
    at = slash + 1;
  }
  if (path.back() == '/' && !full.empty()) full += '/';  // "dir/" must be a folder
  if (full.empty()) return CString(path[0] == '/' ? "/" : ".");
  return CString(full.c_str());
}

int AfxFindExtension(const CString& strPath) {
  const int nName = strPath.ReverseFind('/') + 1;
  const int nDot = strPath.ReverseFind('.');
  return nDot > nName ? nDot : -1;
}

namespace {

// A write past the file-size limit (RLIMIT_FSIZE) would end the process with
// SIGXFSZ; ignored, the write fails with EFBIG instead, a full disk.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGXFSZ, SIG_IGN); });
}

// open(2) of the name as given. bReplaceLink: a symbolic link at the name
// is removed and a new file made in its place (O_EXCL: should another link
// come meanwhile, the open fails rather than follow it).
int OpenName(LPCTSTR pszName, int nFlags, bool bReplaceLink) {
  if (!bReplaceLink) return ::open(pszName, nFlags, 0666);
  int fd = ::open(pszName, nFlags | O_NOFOLLOW, 0666);
  if (fd >= 0 || errno != ELOOP) return fd;
  struct stat st;
  if (::lstat(pszName, &st) != 0) return -1;
  if (!S_ISLNK(st.st_mode)) {
    errno = ELOOP;  // a loop in the folders before the name
    return -1;
  }
  if (::unlink(pszName) != 0) return -1;
  return ::open(pszName, nFlags | O_EXCL | O_NOFOLLOW, 0666);
}

}  // namespace

AfxReadFunction AfxSetReadFunction(AfxReadFunction pfn) {
  return g_pfnRead.exchange(pfn ? pfn : &SystemRead);
}

AfxWriteFunction AfxSetWriteFunction(AfxWriteFunction pfn) {
  return g_pfnWrite.exchange(pfn ? pfn : &SystemWrite);
}

CFile::CFile() = default;

CFile::CFile(int fd, LPCTSTR pszName, UINT nOpenFlags)
    : m_fd(fd), m_bWrite((nOpenFlags & modeWrite) != 0), m_bStream(!m_bWrite), m_strFileName(pszName) {
  if (m_bWrite) IgnoreFileSizeSignal();
}

CFile::~CFile() {
  if (m_fd < 0) return;
  if (m_bWrite) {
    try {
      FlushWrites();
    } catch (const CFileException&) {
      // Nothing to report from a destructor; what was written stays.
    }
  }
  if (m_bCloseOnDelete) ::close(m_fd);
  m_fd = -1;
}

BOOL CFile::Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError) {
  Abort();
  const CString strFullPath = AfxFullPath(pszFileName);  // for texts; opened is pszFileName
  auto fail = [&](int nErrno, int fd) {
    if (fd >= 0) ::close(fd);
    if (pError) *pError = CFileException(CFileException::OsErrorToCause(nErrno), nErrno, strFullPath);
    return FALSE;
  };
  if (pszFileName == nullptr || *pszFileName == '\0') return fail(ENOENT, -1);

  const bool bWrite = (nOpenFlags & modeWrite) != 0;
  if (bWrite) IgnoreFileSizeSignal();
  int nFlags = O_CLOEXEC | (bWrite ? O_WRONLY : O_RDONLY);
  if (nOpenFlags & modeCreate) nFlags |= O_CREAT;
  // Opening a FIFO for reading would wait for a writer; O_NONBLOCK keeps it
  // from waiting, and the type check below then turns it away.
  if (!bWrite) nFlags |= O_NONBLOCK;

  int fd = OpenName(pszFileName, nFlags, bWrite && (nOpenFlags & modeCreate) && (nOpenFlags & modeReplaceLink));
  if (fd < 0) return fail(errno, -1);
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno, fd);
  const bool bRegular = S_ISREG(st.st_mode);
  if (!bWrite) {
    if (!bRegular) return fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES, fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else if (bRegular && (st.st_mode & 0222) == 0) {
    return fail(EACCES, fd);
  }

  if ((nOpenFlags & shareDenyWrite) && ::flock(fd, (bWrite ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    return fail(errno, fd);
  }
  // Emptied only now, once the lock is held, so that a file another
  // program holds is left as it was.
  if (bWrite && bRegular && (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
    return fail(errno, fd);
  }

  m_fd = fd;
  m_bCloseOnDelete = true;
  m_bWrite = bWrite;
  m_bStream = false;
  m_strFileName = strFullPath;
  m_nPosition = 0;
  m_nPending = 0;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (m_fd < 0 || m_bWrite) ThrowRead(EBADF);
  UINT n = ReadSome(m_fd, static_cast<BYTE*>(lpBuf), nCount, m_nPosition, m_bStream);
  m_nPosition += n;
  return n;
}

UINT CFile::ReadAt(ULONGLONG nPosition, void* lpBuf, UINT nCount) const {
  if (m_fd < 0 || m_bWrite || m_bStream) ThrowRead(EBADF);
  return ReadSome(m_fd, static_cast<BYTE*>(lpBuf), nCount, nPosition, false);
}

void CFile::WriteAll(const BYTE* p, size_t nCount) {
  const AfxWriteFunction pfnWrite = g_pfnWrite.load(std::memory_order_relaxed);
  size_t nDone = 0;
  while (nDone < nCount) {
    ssize_t n = pfnWrite(m_fd, p + nDone, nCount - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int nErrno = n < 0 ? errno : ENOSPC;
      AfxThrowFileException(CFileException::OsErrorToCause(nErrno), nErrno, m_strFileName);
    }
    nDone += static_cast<size_t>(n);
  }
}

void CFile::FlushWrites() {
  const UINT nPending = m_nPending;
  m_nPending = 0;  // lost on failure; retrying would only write part of it again
  WriteAll(m_pBuffer.get(), nPending);
}

void CFile::WriteThrough(const void* lpBuf, UINT nCount) {
  if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
  if (!m_bWrite) AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
  if (!m_pBuffer) {
    m_pBuffer.reset(new BYTE[kWriteBufferSize]);
    m_nBufferSize = kWriteBufferSize;
  }
  const BYTE* pIn = static_cast<const BYTE*>(lpBuf);
  if (nCount >= m_nBufferSize) {
    // Large blocks go straight to the file, after what waits before them.
    FlushWrites();
    WriteAll(pIn, nCount);
    return;
  }
  while (nCount > 0) {
    if (m_nPending == m_nBufferSize) FlushWrites();
    UINT nPart = std::min(nCount, m_nBufferSize - m_nPending);
    std::memcpy(m_pBuffer.get() + m_nPending, pIn, nPart);
    m_nPending += nPart;
    pIn += nPart;
    nCount -= nPart;
  }
}

void CFile::SetLength(ULONGLONG nNewLen) {
  Flush();
  if (m_fd < 0 || !m_bWrite) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
  struct stat st;
  // A device or FIFO has no length to set, as O_TRUNC leaves it.
  if (::fstat(m_fd, &st) == 0 && !S_ISREG(st.st_mode)) return;
  if (::ftruncate(m_fd, static_cast<off_t>(nNewLen)) != 0) {
    AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, m_strFileName);
  }
}

void CFile::Flush() {
  if (m_fd >= 0 && m_bWrite) FlushWrites();
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) ThrowRead(m_fd < 0 ? EBADF : errno);
  // Bytes still in the write buffer lengthen the file too.
  return static_cast<ULONGLONG>(st.st_size) + (m_bWrite ? m_nPending : 0);
}

void CFile::Close() {
  if (m_fd < 0) return;
  if (m_bWrite) {
    try {
      FlushWrites();
    } catch (...) {
      Abort();
      throw;
    }
  }
  int fd = m_fd;
  bool bClose = m_bCloseOnDelete;
  m_fd = -1;
  if (bClose && ::close(fd) != 0 && errno != EINTR) ThrowRead(errno);
}

void CFile::Abort() {
  if (m_fd >= 0 && m_bCloseOnDelete) ::close(m_fd);
  m_fd = -1;
  m_nPending = 0;
}
