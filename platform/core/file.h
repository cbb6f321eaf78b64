// CFile: a file opened for reading or for writing, with 64-bit positions.
//
// Reading: Read takes the bytes at the position and moves past them; ReadAt
// takes them at any position without moving, and may be called from several
// threads at once. A file opened by path is read with pread(2); a stream
// (standard input, a pipe) only with Read, from where it stands.
//
// Writing is buffered; the buffer goes to the file when it fills, on Flush
// and on Close. A write larger than the buffer goes straight to the file.
//
// Errors: Open answers FALSE (and fills *pError when given). Every other
// operation throws CFileException. A write error names the file's full path;
// reads, position queries and closing name no file. A write past the
// file-size limit (ulimit -f) is a full disk: files opened for writing make
// the process ignore SIGXFSZ, which would end it.
#pragma once

#include <sys/types.h>

#include <cstring>
#include <memory>

#include "platform/core/cstring.h"
#include "platform/core/exception.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    shareDenyWrite = 0x0020,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeBinary = 0x8000,
    // With modeCreate: a symbolic link at the name, dangling or not, is
    // replaced by a new file; where it points is left alone.
    modeReplaceLink = 0x10000,
  };

  CFile();
  // Wraps a descriptor that is already open, such as standard input or
  // output: for writing (modeWrite), or for reading as a stream (modeRead).
  // pszName stands for it in error texts. The descriptor stays open.
  CFile(int fd, LPCTSTR pszName, UINT nOpenFlags = modeWrite);
  // Writes what is buffered and closes, reporting nothing.
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens pszFileName as the kernel finds it from the working directory:
  // the name is not rewritten, so "sub/.." is the folder above where the
  // link sub points. For reading, only a regular file opens: a directory,
  // FIFO, socket or device does not. modeCreate creates a missing file and
  // empties an existing one, unless modeNoTruncate is given too. An existing file whose write permission bits
  // are all clear is read-only: opening it for writing fails, for root too.
  //
  // shareDenyWrite is kept with advisory flock(2) locks: a shared lock when
  // reading and an exclusive one when writing, so it keeps out another
  // Veldrin or any program that locks the same way (flock(1)), and nothing
  // that ignores locks, such as most editors.
  BOOL Open(LPCTSTR pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  // Reads up to nCount bytes at the position into lpBuf and moves past
  // them; answers the number read: 0 only at the end; fewer than nCount at
  // the end, when a stream had no more at hand, or when a read failed after
  // some bytes (the next call then throws where it failed).
  UINT Read(void* lpBuf, UINT nCount);
  // Reads up to nCount bytes at nPosition, as Read does, but leaves the
  // position alone; safe to call from several threads at once. Not for
  // streams.
  UINT ReadAt(ULONGLONG nPosition, void* lpBuf, UINT nCount) const;
  // Whether the file is read as a stream: only in order, with Read.
  BOOL IsStream() const { return m_bStream; }

  // Writes all nCount bytes; a write that stores nothing counts as a full disk.
  void Write(const void* lpBuf, UINT nCount) {
    if (m_nPending != 0 && nCount <= m_nBufferSize - m_nPending) {
      std::memcpy(m_pBuffer.get() + m_nPending, lpBuf, nCount);  // the common case, inline
      m_nPending += nCount;
      return;
    }
    WriteThrough(lpBuf, nCount);
  }
  ULONGLONG GetLength() const;
  // Makes the file nNewLen bytes long, after writing what is buffered; a
  // device or FIFO is left as it is.
  void SetLength(ULONGLONG nNewLen);
  void Flush();
  // Writes what is buffered and closes; throws on failure.
  void Close();
  // Closes, dropping what is buffered, reporting nothing.
  void Abort();

  BOOL IsOpen() const { return m_fd >= 0; }
  // The name given to Open, made absolute (AfxFullPath): for texts only.
  CString GetFilePath() const { return m_strFileName; }
  // The descriptor, for the identity of the file (fstat); -1 when closed.
  int GetDescriptor() const { return m_fd; }

 private:
  void FlushWrites();
  void WriteAll(const BYTE* p, size_t nCount);
  void WriteThrough(const void* lpBuf, UINT nCount);

  int m_fd = -1;
  bool m_bCloseOnDelete = false;
  bool m_bWrite = false;
  bool m_bStream = false;
  CString m_strFileName;
  ULONGLONG m_nPosition = 0;  // where Read goes on

  // Writing: m_nPending bytes wait in m_pBuffer.
  std::unique_ptr<BYTE[]> m_pBuffer;
  UINT m_nBufferSize = 0;
  UINT m_nPending = 0;
};

// The system call behind every read of a CFile, replaceable so that tests
// can make reads fail at a chosen place. nPosition is where the bytes asked
// for lie in the file (for a stream: the bytes read before them). Answers
// what read(2) answers; bStream asks for read(2), else pread(2).
using AfxReadFunction = ssize_t (*)(int fd, void* pBuf, size_t nCount, ULONGLONG nPosition, bool bStream);
// Installs pfn, or the system's own for nullptr; answers the one before.
AfxReadFunction AfxSetReadFunction(AfxReadFunction pfn);

// The system call behind every write of a CFile, replaceable as reads are,
// so that tests can make writes slow. Answers what write(2) answers.
using AfxWriteFunction = ssize_t (*)(int fd, const void* pBuf, size_t nCount);
// Installs pfn, or the system's own for nullptr; answers the one before.
AfxWriteFunction AfxSetWriteFunction(AfxWriteFunction pfn);

// pszPath as a full path for the texts that show a name: a relative one
// after the working directory, with "." steps and repeated slashes taken
// out. It names what pszPath names: ".." steps stay, as the kernel takes
// them after following the links before them, and without a working
// directory (removed) a relative path stays relative. Not for opening.
CString AfxFullPath(LPCTSTR pszPath);

// The position in strPath of the '.' that starts its file name's extension,
// or -1. Only the file name, after the last '/', is looked at, and a '.'
// that starts the name begins a hidden file's name, not an extension.
int AfxFindExtension(const CString& strPath);
