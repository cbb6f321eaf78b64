/*
 * Maps errno values to CFileException causes, builds the user's text for each cause, and wraps the
 * throws. Callers store the cause from OsErrorToCause; CauseText puts the file's name where the
 * text says %1; GetSystemErrorMessage prefers strerror's words where that text would misdescribe
 * the error. AfxCurrentException turns std::bad_alloc into CMemoryException.
 */
#include "platform/core/exception.h"

#include <cerrno>
#include <cstring>
#include <new>

// Several values share a cause, e.g. ELOOP and EXDEV both read as badPath; any value not listed
// becomes genericException.
int CFileException::OsErrorToCause(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:
    case ENODEV: return accessDenied;
    case EBADF: return invalidFile;
    case EIO: return hardIO;
    case EWOULDBLOCK:
    case ETXTBSY:
    case EBUSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    default: return genericException;
  }
}

CString CFileException::CauseText(int cause, LPCTSTR pszFileName) {
  LPCTSTR pszFormat;
  switch (cause) {
    case none: pszFormat = "No error occurred."; break;
    case fileNotFound: pszFormat = "%1 was not found."; break;
    case badPath: pszFormat = "%1 contains an invalid path."; break;
    case tooManyOpenFiles: pszFormat = "%1 could not be opened because there are too many open files."; break;
    case accessDenied: pszFormat = "Access to %1 was denied."; break;
    case invalidFile: pszFormat = "An invalid file handle was associated with %1."; break;
    case removeCurrentDir: pszFormat = "%1 could not be removed because it is the current directory."; break;
    case directoryFull: pszFormat = "%1 could not be created because the directory is full."; break;
    case badSeek: pszFormat = "Seek failed on %1"; break;
    case hardIO: pszFormat = "A hardware I/O error was reported while accessing %1."; break;
    case sharingViolation: pszFormat = "A sharing violation occurred while accessing %1."; break;
    case lockViolation: pszFormat = "A locking violation occurred while accessing %1."; break;
    case diskFull: pszFormat = "Disk full while accessing %1."; break;
    case endOfFile: pszFormat = "An attempt was made to access %1 past its end."; break;
    default: pszFormat = "An unknown error occurred while accessing %1."; break;
  }
  CString strText(pszFormat);
  // Only the first %1 is replaced, and the name is inserted as it is, not searched again.
  // badSeek's text ends in %1, so Mid(at + 2) is empty there.
  int at = strText.Find("%1");
  if (at < 0) return strText;
  return strText.Left(at) + pszFileName + strText.Mid(at + 2);
}

CString CFileException::GetErrorMessage() const {
  return CauseText(m_cause, m_strFileName.IsEmpty() ? "an unnamed file" : static_cast<LPCTSTR>(m_strFileName));
}

CString CFileException::GetSystemErrorMessage() const {
  const bool bDenied = m_lOsError == EACCES || m_lOsError == EPERM;
  // strerror wins for accessDenied from anything but EACCES or EPERM (EISDIR gives "Is a
  // directory") and for genericException. An errno of zero always keeps the cause's text.
  if (m_lOsError != 0 && ((m_cause == accessDenied && !bDenied) || m_cause == genericException)) {
    return std::strerror(m_lOsError);
  }
  return GetErrorMessage();
}

std::exception_ptr AfxCurrentException() {
  try {
    // The bare rethrow calls std::terminate when no exception is being handled, so this works only
    // inside a catch block.
    throw;
  } catch (const std::bad_alloc&) {
    return std::make_exception_ptr(CMemoryException());
  } catch (...) {
    return std::current_exception();
  }
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowFileException(int cause, int nOsError, LPCTSTR pszFileName) {
  throw CFileException(cause, nOsError, pszFileName);
}
