// The files veldrin-scan reads and writes, as its command line names them:
// a path, opened by that path, or a standard stream in its place.
#pragma once

#include <sys/stat.h>

#include <optional>

#include "platform/core/file.h"

class CCommandFile {
 public:
  enum class Side { input, output };

  // pszPath: the path as given, kept (not copied); nullptr for the side's
  // standard stream: standard input ("-", or no FILE), standard output (no
  // -o).
  CCommandFile(Side side, const char* pszPath) : m_side(side), m_pszPath(pszPath) {}

  // Opens it, once: an input for reading, a path shared with other readers
  // only; the output for writing, a path shared with no writer, created when
  // missing but not emptied yet (see Empty). Answers FALSE, with *pError
  // filled, when a path does not open; a standard stream always opens.
  BOOL Open(CFileException* pError);
  // The file, once open.
  CFile& File() { return *m_file; }
  // Empties the output, opened, when a path named it; standard output is
  // left as it is (">>" appends to it).
  void Empty() {
    if (m_pszPath) m_file->SetLength(0);
  }

  // The name in messages and before each line (-f): the path as given,
  // "(standard input)" or "standard output".
  const char* Name() const;
  // Fills *pStat with what it names, as its open finds it: stat(2) of the
  // path, fstat(2) of the stream. Answers false when there is nothing.
  bool Stat(struct stat* pStat) const;

 private:
  const Side m_side;
  const char* const m_pszPath;
  std::optional<CFile> m_file;
};
