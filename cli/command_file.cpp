/*
 * Opens, names and stats one file of the command line: by its path when one was given, else by its
 * side's standard descriptor, so that messages and the same-file check see what the open sees.
 */
#include "cli/command_file.h"

#include <unistd.h>

#include "results/export_rows.h"

namespace {

const char kStandardInput[] = "(standard input)";
const char kStandardOutput[] = "standard output";

}  // namespace

BOOL CCommandFile::Open(CFileException* pError) {
  const bool bInput = m_side == Side::input;
  if (m_pszPath == nullptr) {
    m_file.emplace(bInput ? STDIN_FILENO : STDOUT_FILENO, Name(), bInput ? CFile::modeRead : CFile::modeWrite);
    return TRUE;
  }
  m_file.emplace();
  // modeNoTruncate keeps an existing output's bytes until main has ruled out every input.
  return bInput ? m_file->Open(m_pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, pError)
                : OpenExportFile(*m_file, m_pszPath, pError, CFile::modeNoTruncate);
}

const char* CCommandFile::Name() const {
  if (m_pszPath) return m_pszPath;
  return m_side == Side::input ? kStandardInput : kStandardOutput;
}

bool CCommandFile::Stat(struct stat* pStat) const {
  if (m_pszPath) return ::stat(m_pszPath, pStat) == 0;
  return ::fstat(m_side == Side::input ? STDIN_FILENO : STDOUT_FILENO, pStat) == 0;
}
