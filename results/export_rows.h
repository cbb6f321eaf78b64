// The export file: one line per row, offset text, tab, run text, CR LF.
#pragma once

#include "platform/core/file.h"
#include "platform/core/list_ctrl.h"

// Opens pszPath for an export: created when missing, emptied when it
// exists; others may read it but not write it meanwhile. nMoreFlags: more
// CFile flags, such as modeNoTruncate or modeReplaceLink.
BOOL OpenExportFile(CFile& file, LPCTSTR pszPath, CFileException* pError = nullptr, UINT nMoreFlags = 0);
// Writes every row (bAll) or the selected ones, in list order. A write
// error throws CFileException naming the file.
void WriteResultRows(const CListCtrl& list, CFile& file, BOOL bAll);
