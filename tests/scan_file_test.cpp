/*
 * Tests ScanFile on real files through a headless window whose recorded statuses and result list
 * are read back as plain strings. Most cases compare the listed rows with Model, a plain
 * restatement of the listing rule, on both hand-made and random files. Other tests cover the
 * status sequence, the row-command flags, paths that cannot be opened, read errors partway through
 * a file, an address-space limit set in a forked child, and offsets past 4 GiB. The last tests
 * check DefaultExportName and OffsetText on their own.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/exception.h"
#include "results/find_rows.h"
#include "scanner/testing/headless_scan_window.h"
#include "tests/address_space.h"
#include "tests/read_faults.h"
#include "tests/scan_model.h"
#include "tests/temp_dir.h"

namespace {

// Adds readers over the protected state of the headless window, so tests can compare it with
// string vectors and Rows.
class TestWindow : public CHeadlessScanWindow {
 public:
  std::vector<std::string> Statuses() const { return {m_statuses.begin(), m_statuses.end()}; }

  // Pairs column 0 (offset text) with column 1 (run text) for each list item, in list order.
  Rows GetRows() const {
    Rows rows;
    for (int r = 0; r < m_listResults.GetItemCount(); ++r) {
      rows.emplace_back(static_cast<LPCTSTR>(m_listResults.GetItemText(r, 0)),
                        static_cast<LPCTSTR>(m_listResults.GetItemText(r, 1)));
    }
    return rows;
  }
};

// A fresh window per call, so no rows carry over from an earlier scan; m becomes the minimum run
// length, 10 unless given.
Rows Scan(const TempDir& dir, const std::string& bytes, int m = 10) {
  TestWindow window;
  window.m_nMinTextLength = m;
  window.ScanFile(dir.Write("scan.bin", bytes).c_str());
  return window.GetRows();
}

// Cycles a..z, so every byte is printable and the result is one run of exactly n bytes;
// Printable(28) is "abc...zab".
std::string Printable(size_t n) {
  std::string s;
  for (size_t k = 0; k < n; ++k) s += static_cast<char>('a' + k % 26);
  return s;
}

TEST(ScanFile, ListsRunsAtTheirOffsets) {
  TempDir dir;
  const std::string text10k = Printable(10000);
  const std::string text4097 = Printable(4097);
  struct Case {
    const char* name;
    std::string bytes;
    int m;
    Rows rows;
  };
  // Offsets are uppercase hex with at least six digits, and a full 4096-byte piece gets "...":
  // 10,000 bytes split as 4096 at 0x0, 4096 at 0x1000, then 1808 at 0x2000. A run starting at 4090
  // (0xFFA) that crosses byte 4096 still comes out as one row.
  const std::vector<Case> cases = {
      {"empty file", "", 10, {}},
      {"Hello, World alone", "Hello, World", 10, {{"000000", "Hello, World"}}},
      {"Hello, World, m 11", "Hello, World", 11, {{"000000", "Hello, World"}}},
      {"run ending the file, exactly m", "Hello, World", 12, {{"000000", "Hello, World"}}},
      {"run ending the file, m + 1", "Hello, World", 13, {}},
      {"Hello, World then NUL, m 12", std::string("Hello, World") + '\0', 12, {{"000000", "Hello, World"}}},
      {"NUL then 10 printable", std::string(1, '\0') + "0123456789", 10, {{"000001", "0123456789"}}},
      {"NUL then 11 printable", std::string(1, '\0') + "0123456789A", 10, {{"000001", "0123456789A"}}},
      {"run after two NULs", std::string(2, '\0') + "abcdefghijkl" + '\0', 10, {{"000002", "abcdefghijkl"}}},
      {"offset 0x2A", std::string(0x2A, '\x01') + "0123456789" + '\0', 10, {{"00002A", "0123456789"}}},
      {"10,000 printable bytes", text10k, 10,
       {{"000000...", text10k.substr(0, 4096)}, {"001000...", text10k.substr(4096, 4096)},
        {"002000", text10k.substr(8192)}}},
      {"4097 printable bytes", text4097, 10,
       {{"000000...", text4097.substr(0, 4096)}, {"001000", text4097.substr(4096)}}},
      {"a run across the window end", std::string(4090, '\0') + "abcdefghijklmnopqrst" + '\0', 10,
       {{"000FFA", "abcdefghijklmnopqrst"}}},
      {"m 4: abcd listed, xyz too short", std::string(1, '\0') + "abcd" + '\0' + "xyz" + '\0', 4,
       {{"000001", "abcd"}}},
      {"m 4: the same without the last byte", std::string(1, '\0') + "abcd" + '\0' + "xyz", 4,
       {{"000001", "abcd"}}},
      {"m 4: abcd alone ends the file", "abcd", 4, {{"000000", "abcd"}}},
      {"m 0: every run", std::string("a\0bc\0\0d", 7), 0, {{"000000", "a"}, {"000002", "bc"}, {"000006", "d"}}},
      {"m 5000: nothing", text10k, 5000, {}},
      {"m 4096: nothing", text10k, 4096, {}},
      {"negative m acts as 0", std::string("x\0y", 3), -3, {{"000000", "x"}, {"000002", "y"}}},
      {"a run of exactly 4096", Printable(4096) + '\0' + "0123456789", 10,
       {{"000000...", Printable(4096)}, {"001001", "0123456789"}}},
      {"rest of a long run listed however short", Printable(4098), 10,
       {{"000000...", Printable(4098).substr(0, 4096)}, {"001000", Printable(4098).substr(4096)}}},
  };
  // Each case is checked against the scanner and against Model, so the model used by the random
  // test is tied to hand-worked rows.
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(dir, c.bytes, c.m), c.rows) << c.name;
    EXPECT_EQ(Model(c.bytes, c.m), c.rows) << "model: " << c.name;
  }
}

TEST(ScanFile, AgreesWithTheModelOnRandomFiles) {
  TempDir dir;
  // A fixed seed makes any failing round reproducible from the round number in the message.
  std::mt19937 rng(2026);
  // Includes the edges 0, 1, 4095 and 4096; under Model, an m of 4096 lists nothing.
  const int minimums[] = {0, 1, 2, 5, 10, 11, 64, 1000, 4095, 4096};
  for (int round = 0; round < 300; ++round) {
    // Sizes up to 30000 bytes span several 4096-byte windows, so runs cross window ends.
    const std::string bytes = RandomRuns(rng, std::uniform_int_distribution<size_t>(0, 30000)(rng));
    const int m = minimums[round % std::size(minimums)];
    ASSERT_EQ(Scan(dir, bytes, m), Model(bytes, m)) << "round " << round << " size " << bytes.size() << " m " << m;
  }
}

TEST(ScanFile, ReportsProgressAndRowCommands) {
  TempDir dir;
  TestWindow window;
  window.ScanFile(dir.Write("a.bin", "Hello, World").c_str());
  // A successful scan reports opening, scanning and done, in that order.
  EXPECT_EQ(window.Statuses(), (std::vector<std::string>{" - Opening file", " - Scanning", " - Done"}));
  EXPECT_EQ(window.m_bRowCommands, TRUE);

  // The same window scans again; an empty file leaves no rows and turns row commands off. The
  // update count of 2 is one per scan.
  window.ScanFile(dir.Write("empty.bin", "").c_str());
  EXPECT_EQ(window.m_listResults.GetItemCount(), 0);
  EXPECT_EQ(window.m_bRowCommands, FALSE);
  EXPECT_EQ(window.m_nRowCommandUpdates, 2);
}

TEST(ScanFile, UnopenableFileKeepsTheRows) {
  TempDir dir;
  mkfifo(dir.Path("fifo").c_str(), 0600);
  // A missing file, a directory, a FIFO, /dev/zero, an empty path and a path wrapped in quotes all
  // count as unopenable here.
  const std::string unopenable[] = {dir.Path("missing"), dir.Root(), dir.Path("fifo"), "/dev/zero", "", "\"" + dir.Path("x") + "\""};
  for (const std::string& path : unopenable) {
    TestWindow window;
    window.ScanFile(dir.Write("a.bin", "Hello, World").c_str());
    // Clearing the statuses means only those of the failing scan are compared.
    window.m_statuses.clear();
    window.ScanFile(path.c_str());
    EXPECT_EQ(window.Statuses(), (std::vector<std::string>{" - Opening file", " - Unable to open filel"})) << path;
    // The rows from the first scan stay, so a failed open does not clear the list.
    EXPECT_EQ(window.GetRows(), (Rows{{"000000", "Hello, World"}})) << path;
    EXPECT_EQ(window.m_nRowCommandUpdates, 1) << path;   // left as the first scan set them
    // The export name still follows the failed path, so it is set before or regardless of the
    // open.
    EXPECT_EQ(std::string(window.m_strExportName), std::string(DefaultExportName(path.c_str()))) << path;
  }
}

TEST(ScanFile, ReadErrorUnwindsAfterScanning) {
  // Reading this process's memory at offset 0 fails with EIO.
  TestWindow window;
  try {
    // The exception leaves ScanFile itself. The last status stays " - Scanning" and the row
    // commands are never updated, so those steps are skipped when a read throws.
    window.ScanFile("/proc/self/mem");
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::hardIO);
    EXPECT_EQ(std::string(e.GetErrorMessage()), "A hardware I/O error was reported while accessing an unnamed file.");
  }
  EXPECT_EQ(std::string(window.LastStatus()), " - Scanning");
  EXPECT_EQ(window.m_nRowCommandUpdates, 0);
}

TEST(ScanFile, AReadErrorInALaterPieceKeepsTheRowsBeforeIt) {
  TempDir dir;
  std::mt19937 rng(9);
  // 3 MiB of random runs; the fault sits at (2 << 20) + 12345 = 2,109,497 bytes.
  const std::string bytes = RandomRuns(rng, 3 << 20);
  const std::string path = dir.Write("f.bin", bytes);
  const size_t at = (2 << 20) + 12345;
  ReadFaultAt fault(at);
  TestWindow window;
  window.ScanFile(dir.Write("first.bin", "Hello, World").c_str());
  window.m_statuses.clear();
  try {
    window.ScanFile(path.c_str());
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(std::string(e.GetErrorMessage()), "A hardware I/O error was reported while accessing an unnamed file.");
  }
  // Model with nReadable keeps only rows whose bytes, plus their ending byte when the piece is not
  // full, come before the fault. The "Hello, World" row of the first scan is absent, so the second
  // scan cleared the list before the read failed.
  EXPECT_EQ(window.GetRows(), Model(bytes, 10, at));
  // More than 1000 rows shows the failure came late, after many rows were already listed.
  EXPECT_GT(window.GetRows().size(), 1000u);
  EXPECT_EQ(window.Statuses(), (std::vector<std::string>{" - Opening file", " - Scanning"}));
  EXPECT_EQ(window.m_nRowCommandUpdates, 1);  // as the first scan left them
}

// Under an address-space limit, a scan whose rows would not fit stops with
// the out-of-memory report, keeps the rows before, and leaves enough for
// the program to go on.
TEST(ScanFile, StopsGrowingTheRowsBeforeTheAddressSpaceLimit) {
  if (!kAddressSpaceIsLimitable) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  TempDir dir;
  std::string bytes;
  // 22 << 20 lines of "ab\n", each giving one two-character row at a multiple of 3.
  for (int r = 0; r < (22 << 20); ++r) bytes += "ab\n";  // rows want about 420 MiB
  const std::string path = dir.Write("many.txt", bytes);
  // The limit is set only in the child, so it does not affect the test process; the child reports
  // through exit codes 10 to 16, and the parent expects 0.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Caps the child at 400 MiB of address space.
    AddressSpaceLimit limit(400 << 20);
    if (!limit.Set()) _exit(10);
    TestWindow window;
    window.m_nMinTextLength = 2;
    try {
      window.ScanFile(path.c_str());
      _exit(11);  // no report
    } catch (const CMemoryException&) {
    }
    // The rows before: "ab" every 3 bytes.
    const CListCtrl& list = window.m_listResults;
    const int nRows = list.GetItemCount();
    // Some rows but not all of them: the scan stopped partway and kept what it had.
    if (nRows < 100000 || nRows >= (22 << 20)) _exit(12);
    for (int r = 0; r < nRows; ++r) {
      // Row r must sit at offset 3r as a plain offset (no "..."), with the text "ab".
      if (list.GetItemTextView(r, 0) != OffsetText(3ull * r, false).View() || list.GetItemTextView(r, 1) != "ab") {
        _exit(13);
      }
    }
    if (window.LastStatus() != " - Scanning") _exit(14);
    // What is left serves the program: a search, and a good deal more.
    CString find("B");
    // A search over the kept rows must still succeed under the limit.
    if (!SelectRowsContaining(window.m_listResults, find)) _exit(15);
    // A further 32 MiB must still be available, showing the scan stopped with room to spare rather
    // than at the very edge.
    std::unique_ptr<char[]> more(new (std::nothrow) char[32 << 20]);
    if (!more) _exit(16);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
}

TEST(ScanFile, FilesPast4GiBAreScannedWhole) {
  TempDir dir;
  const std::string path = dir.Path("sparse.bin");
  // Writing only past 4 GiB makes a sparse file of zero bytes with one run at 0x100000010.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const char needle[] = "needle-past-four-gibibytes";
  // sizeof needle includes the terminating NUL, which ends the run inside the file.
  ASSERT_EQ(::pwrite(fd, needle, sizeof needle, 0x100000010LL), static_cast<ssize_t>(sizeof needle));
  ::close(fd);
  TestWindow window;
  window.ScanFile(path.c_str());
  // Nine hex digits: the offset is not cut to 32 bits, and the six-digit minimum widens as needed.
  EXPECT_EQ(window.GetRows(), (Rows{{"100000010", needle}}));
}

TEST(DefaultExportName, LooksForTheExtensionInTheFileName) {
  // Only a dot in the last path component starts an extension, and only the last extension is
  // replaced. A leading dot (".bashrc") is not one; a trailing dot ("a.") is replaced.
  const std::pair<const char*, const char*> cases[] = {
      {"/bin/APP.EXE", "/bin/APP.txt"},
      {"/opt/app-1.2/bin/tool", "/opt/app-1.2/bin/tool.txt"},
      {"~/.local/bin/tool", "~/.local/bin/tool.txt"},
      {"/home/u/.bashrc", "/home/u/.bashrc.txt"},
      {".bashrc", ".bashrc.txt"},
      {"/usr/lib/libc.so.6", "/usr/lib/libc.so.txt"},
      {"README", "README.txt"},
      {"./NOTES", "./NOTES.txt"},
      {"../BIN", "../BIN.txt"},
      {"a.", "a.txt"},
      {"", ".txt"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(std::string(DefaultExportName(path)), name) << path;
}

TEST(OffsetText, IsHexWithAtLeastSixDigitsThenDotsForAFullWindow) {
  // Covers the six-digit boundary, the 32-bit boundary and ~0ULL, which formats as sixteen F's.
  const ULONGLONG positions[] = {0, 0x2A, 0xFFFFFF, 0x1000000, 0xFFFFFFFF, 0x100000010ULL, ~0ULL};
  for (ULONGLONG pos : positions) {
    CString want;
    want.Format("%06llX", static_cast<unsigned long long>(pos));
    EXPECT_EQ(std::string(OffsetText(pos, false)), std::string(want));
    EXPECT_EQ(std::string(OffsetText(pos, true)), std::string(want + "..."));
  }
}

}  // namespace
