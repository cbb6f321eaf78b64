// One line of the export file: the offset text, a tab, the run text, CR LF.
// The window's export and veldrin-scan both write their lines with it;
// results/testing/export_line_reader.h reads them back.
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

