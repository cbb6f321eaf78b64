#include "results/export_rows.h"

#include "platform/core/long_work.h"
#include "results/export_line.h"
#include "results/result_list.h"

BOOL OpenExportFile(CFile& file, LPCTSTR pszPath, CFileException* pError, UINT nMoreFlags) {
  return file.Open(pszPath,
                   CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary | nMoreFlags,
                   pError);
}

void WriteResultRows(const CListCtrl& list, CFile& file, BOOL bAll) {
  const int nCount = list.GetItemCount();
  auto write = [&](std::string_view field) { file.Write(field.data(), static_cast<UINT>(field.size())); };
  // The window may answer every so many rows; a look at the clock per row
  // would cost more than the rows' writing.
  constexpr int kRowsPerStep = 1024;
  CLongWork work;
  for (int nRow = 0; nRow < nCount; ++nRow) {
    if (nRow % kRowsPerStep == 0) work.Step(static_cast<ULONGLONG>(nRow), static_cast<ULONGLONG>(nCount));
    if (!bAll && !IsResultRowSelected(list, nRow)) continue;
    WriteExportLine(list.GetItemTextView(nRow, 0), list.GetItemTextView(nRow, 1), write);
  }
}
