// Reads back a line of the export file (results/export_line.h), for tests.
#pragma once

#include <string_view>

// Splits a line written so (without its CR LF, which the caller has found)
// back into its fields: answers false when it holds no tab. The run text
// holds no tab, so the line's last tab starts it.
bool ReadExportLine(std::string_view line, std::string_view* pOffset, std::string_view* pText);
