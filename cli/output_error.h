// An error of veldrin-scan's output, marked as such where it happens: it
// ends the run, where an input's error ends only that input. It is no
// CException, so that an input's handler lets it pass.
#pragma once

#include "platform/core/cstring.h"

class COutputError {
 public:
  // The exception being handled, for a catch block, as the output's error:
  // a COutputError as it is; a CException (std::bad_alloc as
  // CMemoryException, see AfxCurrentException) with its text for a
  // command-line tool. Any other exception is thrown on.
  static COutputError Current();

  // The error's text, in the system's words (GetSystemErrorMessage).
  const CString& Text() const { return m_strText; }
  // Whether the output is a pipe that its reader has closed.
  bool ReaderGone() const;

 private:
  COutputError(const CString& strText, int nErrno) : m_strText(strText), m_nErrno(nErrno) {}

  CString m_strText;
  int m_nErrno;  // of a file error, else 0
};
