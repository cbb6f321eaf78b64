// veldrin-scan, run as a program.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "results/export_rows.h"
#include "results/find_rows.h"
#include "scanner/testing/headless_scan_window.h"
#include "tests/small_file_system.h"
#include "tests/temp_dir.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

// Runs veldrin-scan with args (shell words), standard input from stdinPath.
Outcome VeldrinScan(const TempDir& dir, const std::string& args, const std::string& stdinPath = "/dev/null") {
  const std::string out = dir.Path("stdout"), err = dir.Path("stderr");
  int status = std::system((std::string(VELDRIN_SCAN) + " " + args + " >" + out + " 2>" + err + " <" + stdinPath).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out), TempDir::Read(err)};
}

// What the window's export writes for the rows of path, all or after Find.
std::string WindowExport(const TempDir& dir, const std::string& path, const char* pszFind) {
  CHeadlessScanWindow window;
  window.ScanFile(path.c_str());
  if (pszFind) {
    CString find(pszFind);
    SelectRowsContaining(window.m_listResults, find);
  }
  CFile file;
  EXPECT_TRUE(OpenExportFile(file, dir.Path("window.txt").c_str()));
  WriteResultRows(window.m_listResults, file, pszFind == nullptr);
  file.Close();
  return TempDir::Read(dir.Path("window.txt"));
}

TEST(VeldrinScan, WritesWhatTheWindowExports) {
  TempDir dir;
  const std::string nul(1, '\0');
  const std::string input = dir.Write("in.bin", "\x01Hello, World\x02" + std::string(5000, 'k') + "\x7f" "copy that" +
                                                    nul + "COPYRIGHT 2026" + nul + "short" + nul);
  const Outcome all = VeldrinScan(dir, input);
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.out, WindowExport(dir, input, nullptr));
  EXPECT_NE(all.out.find("000001\tHello, World\r\n"), std::string::npos);

  EXPECT_EQ(VeldrinScan(dir, "-o " + dir.Path("o.txt") + " " + input).exitCode, 0);
  EXPECT_EQ(TempDir::Read(dir.Path("o.txt")), all.out);

  const Outcome found = VeldrinScan(dir, "--find copy " + input);
  EXPECT_EQ(found.out, WindowExport(dir, input, "copy"));
  EXPECT_EQ(found.out, "0013A1\tCOPYRIGHT 2026\r\n");

  EXPECT_EQ(VeldrinScan(dir, "-n 5 " + input).out.find("short") != std::string::npos, true);
}

TEST(VeldrinScan, ReportsErrorsAndExitsNonZero) {
  TempDir dir;
  const std::string input = dir.Write("in.bin", "Hello, World");
  const std::string readOnly = dir.Write("ro.txt", "keep");
  chmod(readOnly.c_str(), 0444);
  struct Case {
    std::string args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {dir.Path("missing"), 1, "veldrin-scan: " + dir.Path("missing") + ": " + dir.Path("missing") + " was not found.\n"},
      {dir.Root(), 1, "veldrin-scan: " + dir.Root() + ": Access to " + dir.Root() + " was denied.\n"},
      {"-o /dev/full " + input, 1, "veldrin-scan: /dev/full: Disk full while accessing /dev/full.\n"},
      {"-o " + readOnly + " " + input, 1, "veldrin-scan: " + readOnly + ": Access to " + readOnly + " was denied.\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = VeldrinScan(dir, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  EXPECT_EQ(TempDir::Read(readOnly), "keep");
  for (const char* usage : {"-n abc", "-n", "-j 0", "-j x", "-x", "--bogus", "--find", "--help=x"}) {
    const Outcome run = VeldrinScan(dir, input + " " + usage);
    EXPECT_EQ(run.exitCode, 2) << usage;
    EXPECT_NE(run.err.find("Try 'veldrin-scan --help'"), std::string::npos) << usage;
  }
  const Outcome help = VeldrinScan(dir, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: veldrin-scan [OPTION]... [FILE]..."), std::string::npos);
  EXPECT_EQ(VeldrinScan(dir, "--version"), (Outcome{0, "veldrin-scan 1.2.0\n", ""}));
}

// Past the file-size limit, a write is a full disk, not the end of the
// program; what was written stays.
TEST(VeldrinScan, AFileSizeLimitIsAFullDisk) {
  TempDir dir;
  std::string bytes;
  for (int r = 0; bytes.size() < (4 << 20); ++r) bytes += "line of text number " + std::to_string(r) + '\n';
  const std::string input = dir.Write("in.txt", bytes);
  const std::string output = dir.Path("out.txt");
  const std::string script = dir.Write("limit.sh", "ulimit -f 1000; exec " + std::string(VELDRIN_SCAN) + " " + input +
                                                       " -o " + output + " 2>" + dir.Path("err") + "\n");
  const int status = std::system(("bash " + script).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(TempDir::Read(dir.Path("err")), "veldrin-scan: " + output + ": Disk full while accessing " + output + ".\n");
  EXPECT_EQ(TempDir::Read(output).size(), 1000u * 1024);
}

TEST(VeldrinScan, AFullFileSystemIsADiskFull) {
  TempDir dir;
  SmallFileSystem full(dir.Path("full"));
  if (!full.Mounted()) GTEST_SKIP() << full.Why();
  std::string bytes;
  for (int r = 0; bytes.size() < (4 << 20); ++r) bytes += "line of text number " + std::to_string(r) + '\n';
  const std::string input = dir.Write("in.txt", bytes);
  const std::string output = dir.Path("full/out.txt");
  const Outcome run = VeldrinScan(dir, input + " -o " + output);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "veldrin-scan: " + output + ": Disk full while accessing " + output + ".\n");
  // The lines written before stay, as many as the file system held.
  const std::string written = TempDir::Read(output);
  EXPECT_EQ(written.size(), 1u << 20);
  EXPECT_EQ(written.substr(0, 30), "000000\tline of text number 0\r\n");
}

TEST(VeldrinScan, ReadsStandardInputAsAStream) {
  TempDir dir;
  const std::string input = dir.Write("in.bin", std::string("\0\0from standard input\0", 23));
  const std::string want = "000002\tfrom standard input\r\n";
  EXPECT_EQ(VeldrinScan(dir, "", input), (Outcome{0, want, ""}));
  EXPECT_EQ(VeldrinScan(dir, "-", input), (Outcome{0, want, ""}));
  EXPECT_EQ(VeldrinScan(dir, "-f -j 1", input).out, "(standard input)\t" + want);
  // From a pipe; and from where standard input stood when it started.
  const std::string out = dir.Path("piped");
  ASSERT_EQ(std::system(("cat " + input + " | " + VELDRIN_SCAN + " >" + out).c_str()), 0);
  EXPECT_EQ(TempDir::Read(out), want);
  ASSERT_EQ(std::system(("{ dd bs=1 count=2 >/dev/null 2>&1; " + std::string(VELDRIN_SCAN) + "; } <" + input + " >" + out).c_str()), 0);
  EXPECT_EQ(TempDir::Read(out), "000000\tfrom standard input\r\n");
}

TEST(VeldrinScan, ScansSeveralFilesInTurn) {
  TempDir dir;
  const std::string a = dir.Write("a.bin", std::string("first file text\0", 16));
  const std::string b = dir.Write("b b.bin", std::string("\0second file text", 17));
  const std::string missing = dir.Path("missing");
  const Outcome run = VeldrinScan(dir, a + " " + missing + " '" + b + "'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, a + "\t000000\tfirst file text\r\n" + b + "\t000001\tsecond file text\r\n");
  EXPECT_EQ(run.err, "veldrin-scan: " + missing + ": " + missing + " was not found.\n");
  // One file gets its name with -f only; the thread count changes nothing.
  EXPECT_EQ(VeldrinScan(dir, "-f " + a).out, a + "\t000000\tfirst file text\r\n");
  EXPECT_EQ(VeldrinScan(dir, "-j 3 --find=SECOND " + a + " '" + b + "'").out, b + "\t000001\tsecond file text\r\n");
}

// File names are bytes: tabs, line feeds, bytes that are not UTF-8, and
// paths of 4,000 bytes pass through unchanged, into the output and errors.
TEST(VeldrinScan, TakesAnyFileNameAsItsBytes) {
  TempDir dir;
  std::string deep = dir.Root();
  while (deep.size() < 3700) {
    deep += "/" + std::string(200, 'd');
    mkdir(deep.c_str(), 0700);
  }
  const std::string names[] = {"tab\there.bin", "line\nfeed.bin", "bad\xff\xfename.bin",
                               deep.substr(dir.Root().size() + 1) + "/" + std::string(4000 - deep.size() - 1, 'n')};
  for (const std::string& name : names) {
    const std::string path = dir.Root() + "/" + name;
    ASSERT_EQ(path.size() >= 4000, &name == &names[3]);
    dir.Write(name, std::string("\0text in an oddly named file\0", 30));
    // Through argv, as a shell passes it: no quoting trouble this way.
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(open(dir.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
      dup2(open(dir.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
      execl(VELDRIN_SCAN, VELDRIN_SCAN, "-f", path.c_str(), (path + ".missing").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(TempDir::Read(dir.Path("out")), path + "\t000001\ttext in an oddly named file\r\n");
    EXPECT_EQ(TempDir::Read(dir.Path("err")), "veldrin-scan: " + path + ".missing: " + path + ".missing was not found.\n");
  }
}

TEST(VeldrinScan, RefusesToWriteOverItsInput) {
  TempDir dir;
  const std::string input = dir.Write("in.bin", std::string("\0keep this text\0", 16));
  const std::string link = dir.Path("link.bin");
  ASSERT_EQ(symlink(input.c_str(), link.c_str()), 0);
  const std::string kept("\0keep this text\0", 16);
  for (const std::string& args : {"-o " + input + " " + input, "-o " + link + " " + dir.Write("other", "") + " " + input,
                                  "-o " + input + " -"}) {
    const Outcome run = VeldrinScan(dir, args, input);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("input file is also the output file"), std::string::npos) << args;
    EXPECT_EQ(TempDir::Read(input), kept) << args;
  }
  // Standard output appending to the input would make it grow for ever.
  const int status = std::system((std::string(VELDRIN_SCAN) + " " + input + " >>" + input + " 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_EQ(TempDir::Read(input), kept);
}

TEST(VeldrinScan, EndsQuietlyWhenItsReaderGoesAway) {
  TempDir dir;
  std::string big;
  for (int k = 0; big.size() < (8 << 20); ++k) big += "line of text number " + std::to_string(k) + '\n';
  const std::string input = dir.Write("big.txt", big);
  // As a pipe's reader that stops early leaves it, SIGPIPE ignored or not.
  for (const std::string trap : {"", "trap '' PIPE; "}) {
    const std::string script = dir.Write("pipe.sh", trap + VELDRIN_SCAN + " " + input + " 2>" + dir.Path("err") +
                                                       " | head -n 1 >" + dir.Path("out") + "; exit ${PIPESTATUS[0]}\n");
    const int status = std::system(("bash " + script).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 141) << trap << status;
    EXPECT_EQ(TempDir::Read(dir.Path("out")), "000000\tline of text number 0\r\n") << trap;
    EXPECT_EQ(TempDir::Read(dir.Path("err")), "") << trap;
  }
}

}  // namespace
