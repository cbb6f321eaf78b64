// The export file written from rows and read back: the same rows, whatever
// their texts (printable runs up to a window's length) and offsets.
//
// Input: rows, each 8 bytes of offset, 1 byte of flags, 2 bytes of length,
// then that many bytes of text, made printable.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/list_ctrl.h"
#include "results/export_rows.h"
#include "results/result_list.h"
#include "results/testing/export_line_reader.h"
#include "scanner/scan_row.h"
#include "scanner/testing/offset_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CListCtrl list;
  std::vector<std::pair<std::string, std::string>> rows;
  size_t at = 0;
  while (at + 11 <= size) {
    uint64_t nOffset;
    std::memcpy(&nOffset, data + at, 8);
    const bool bSelected = data[at + 8] & 1;
    size_t nLength = (data[at + 9] | data[at + 10] << 8) % kScanWindowSize + 1;
    at += 11;
    std::string text(std::min(nLength, size - at), ' ');
    for (size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>(0x20 + data[at + k] % 0x5F);
    at += text.size();
    if (text.empty()) text = "x";
    const std::string offset(OffsetText(nOffset, text.size() == kScanWindowSize));
    AppendResultRow(list, offset.c_str(), text.c_str());
    if (bSelected) SelectResultRow(list, list.GetItemCount() - 1);
    rows.emplace_back(offset, text);
  }

  // Both exports, written as the window writes them, read back line by line.
  for (BOOL bAll : {TRUE, FALSE}) {
    char szPath[] = "/tmp/fuzz_export_line.XXXXXX";
    const int fd = mkstemp(szPath);
    if (fd < 0) abort();
    CFile file;
    if (!OpenExportFile(file, szPath)) abort();
    WriteResultRows(list, file, bAll);
    file.Close();
    std::string written(static_cast<size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, written.data(), written.size(), 0) != static_cast<ssize_t>(written.size())) abort();
    close(fd);
    unlink(szPath);

    size_t nRow = 0;
    std::string_view rest(written);
    while (!rest.empty()) {
      const size_t nEnd = rest.find("\r\n");
      if (nEnd == std::string_view::npos) abort();  // every line ends in CR LF
      std::string_view offset, text;
      if (!ReadExportLine(rest.substr(0, nEnd), &offset, &text)) abort();
      while (nRow < rows.size() && !bAll && !IsResultRowSelected(list, static_cast<int>(nRow))) ++nRow;
      if (nRow == rows.size() || offset != rows[nRow].first || text != rows[nRow].second) abort();
      ++nRow;
      rest.remove_prefix(nEnd + 2);
    }
    while (nRow < rows.size() && !bAll && !IsResultRowSelected(list, static_cast<int>(nRow))) ++nRow;
    if (nRow != rows.size()) abort();  // a row went missing
  }
  return 0;
}
