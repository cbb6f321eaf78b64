/*
 * Implements CString's members that need more than one line: printf formatting through vsnprintf,
 * upper-casing of ASCII letters only through AsciiUpper, byte searches and slices that answer -1
 * or an empty string for positions out of range, in-place buffer access, and text lookup by
 * resource id through AfxFindString.
 */
#include "platform/core/cstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/core/ascii_case.h"
#include "platform/core/resource_types.h"

void CString::Format(LPCTSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  va_list again;
  // The copy is taken before the first vsnprintf consumes args, because a second pass over a used
  // va_list is undefined.
  va_copy(again, args);
  char small[128];
  int n = std::vsnprintf(small, sizeof small, pszFormat, args);
  va_end(args);
  if (n < 0) {
    m_str.clear();
  } else if (static_cast<size_t>(n) < sizeof small) {
    m_str.assign(small, n);
  } else {
    // n excludes the terminator, and std::string keeps room for one past its size. A 200-byte
    // result gets resize(200), and vsnprintf then writes 200 bytes plus the NUL.
    m_str.resize(n);
    std::vsnprintf(m_str.data(), n + 1, pszFormat, again);
  }
  va_end(again);
}

void CString::MakeUpper() {
  for (char& c : m_str) c = AsciiUpper(c);
}

int CString::Find(LPCTSTR psz, int nStart) const {
  if (nStart < 0 || nStart > GetLength()) return -1;
  size_t at = m_str.find(psz ? psz : "", nStart);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = m_str.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int nCount) const {
  if (nCount <= 0) return CString();
  return CString(std::string_view(m_str).substr(0, nCount));
}

CString CString::Mid(int nFirst) const {
  if (nFirst < 0) nFirst = 0;
  if (nFirst >= GetLength()) return CString();
  return CString(std::string_view(m_str).substr(nFirst));
}

LPTSTR CString::GetBuffer(int nMinLength) {
  if (nMinLength > GetLength()) m_str.resize(nMinLength);
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length measures up to the first NUL, so bytes a caller left after it in GetBuffer's
  // room are dropped.
  if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
  m_str.resize(nNewLength);
}

BOOL CString::LoadString(UINT nId) {
  LPCTSTR psz = AfxFindString(nId);
  if (psz == nullptr) return FALSE;
  m_str = psz;
  return TRUE;
}
