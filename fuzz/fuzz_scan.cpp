// The scan against the plain model of its rule, for any bytes, any minimum
// length (negatives and those past a window included), any encoding, any
// number of threads and any piece size.
//
// Input: 2 bytes of minimum length (-100..5000), 1 byte of threads (1..8,
// its low 3 bits) and encoding (s, l, b, S, its next 2 bits), 3 bytes of
// piece size (1..70000), then the file's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "scanner/scan_engine.h"
#include "scanner/text_encoding.h"
#include "scanner/testing/row_collector.h"
#include "tests/scan_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int m = static_cast<int>((data[0] | data[1] << 8) % 5101) - 100;
  const int nThreads = data[2] % 8 + 1;
  const TextEncoding encoding = *EncodingFromLetter("slbS"[data[2] >> 3 & 3]);
  const size_t nPiece = (data[3] | data[4] << 8 | data[5] << 16) % 70000 + 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 6), size - 6);

  // The bytes as a regular file of its own, in memory.
  const int fd = memfd_create("fuzz_scan", 0);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) abort();
  RowCollector rows;
  ScanRows(file, ScanOptions{m, nThreads, nPiece, encoding}, rows);
  file.Close();
  close(fd);
  if (rows.m_rows != Model(bytes, m, encoding)) {
    std::fprintf(stderr, "rows differ from the model: m %d, encoding %c, threads %d, piece %zu\n", m,
                 static_cast<char>(encoding), nThreads, nPiece);
    abort();
  }
  return 0;
}
