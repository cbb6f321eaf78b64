#include "scanner/scan_window.h"

#include "platform/core/file.h"
#include "scanner/list_row_consumer.h"
#include "scanner/scan_engine.h"

CString DefaultExportName(const CString& strPath) {
  const int nDot = AfxFindExtension(strPath);
  if (nDot >= 0) return strPath.Left(nDot + 1) + "txt";
  return strPath + ".txt";
}

void CScanWindow::ScanFile(CString strPath) {
  m_strExportName = DefaultExportName(strPath);
  SetStatus(" - Opening file");
  CFile file;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    SetStatus(" - Unable to open filel");
    return;
  }
  SetStatus(" - Scanning");
  m_listResults.DeleteAllItems();

  // A read error or memory exhaustion unwinds from here, the rows before
  // it listed; the caption stays at " - Scanning".
  CListRowConsumer rows(m_listResults);
  ScanOptions options;
  options.nMinTextLength = m_nMinTextLength;
  ScanRows(file, options, rows);

  file.Close();
  SetStatus(" - Done");
  EnableRowCommands(m_listResults.GetItemCount() > 0);
}
