/*
 * Turns the exception being handled into a COutputError, keeping a file error's errno so that a
 * closed pipe (EPIPE) can be told apart.
 */
#include "cli/output_error.h"

#include <cerrno>
#include <exception>

#include "platform/core/exception.h"

COutputError COutputError::Current() {
  try {
    std::rethrow_exception(AfxCurrentException());
  } catch (const COutputError& e) {
    return e;
  } catch (const CFileException& e) {
    return COutputError(e.GetSystemErrorMessage(), e.m_lOsError);
  } catch (const CException& e) {
    return COutputError(e.GetSystemErrorMessage(), 0);
  }
}

bool COutputError::ReaderGone() const { return m_nErrno == EPIPE; }
