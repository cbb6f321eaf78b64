/*
 * Splits an export line at its last tab into offset text and run text, without copying.
 */
#include "results/testing/export_line_reader.h"

bool ReadExportLine(std::string_view line, std::string_view* pOffset, std::string_view* pText) {
  const size_t nTab = line.rfind('\t');
  if (nTab == std::string_view::npos) return false;
  *pOffset = line.substr(0, nTab);
  *pText = line.substr(nTab + 1);
  return true;
}
