// One line of the export file: the offset text, a tab, the run text, CR LF.
// The window's export and veldrin-scan both write their lines with it.
#pragma once

#include <string_view>

// Hands the line's fields, in order, to write(std::string_view).
template <class Write>
void WriteExportLine(std::string_view offset, std::string_view text, Write&& write) {
  write(offset);
  write(std::string_view("\t", 1));
  write(text);
  write(std::string_view("\r\n", 2));
}

// Splits a line written so (without its CR LF, which the caller has found)
// back into its fields: answers false when it holds no tab. The run text
// holds no tab, so the line's last tab starts it.
inline bool ReadExportLine(std::string_view line, std::string_view* pOffset, std::string_view* pText) {
  const size_t nTab = line.rfind('\t');
  if (nTab == std::string_view::npos) return false;
  *pOffset = line.substr(0, nTab);
  *pText = line.substr(nTab + 1);
  return true;
}
