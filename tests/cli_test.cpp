// veldrin-scan, run as a program.
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "results/export_rows.h"
#include "results/find_rows.h"
#include "scanner/testing/headless_scan_window.h"
#include "tests/scan_model.h"
#include "tests/address_space.h"
#include "tests/small_file_system.h"
#include "tests/temp_dir.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

// Runs veldrin-scan with args (shell words), standard input from stdinPath,
// in the folder cwd when given.
Outcome VeldrinScan(const TempDir& dir, const std::string& args, const std::string& stdinPath = "/dev/null",
                    const std::string& cwd = "") {
  const std::string out = dir.Path("stdout"), err = dir.Path("stderr");
  const std::string cd = cwd.empty() ? "" : "cd " + cwd + " && ";
  int status = std::system((cd + VELDRIN_SCAN + " " + args + " >" + out + " 2>" + err + " <" + stdinPath).c_str());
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

// A little of each encoding side by side: each -e lists its own, at the
// offset of its first byte, and --find, -f and standard input work on it
// as on 7-bit text. 16-bit text of one byte order is also text of the
// other, one byte on, until a character does not fit.
TEST(VeldrinScan, ListsTheTextOfTheEncodingItIsGiven) {
  TempDir dir;
  auto wide = [](const std::string& text, bool bBig) {
    std::string out;
    for (char c : text) out += bBig ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  const std::string bytes = "\x01" + wide("Little-endian text", false) + "\x01\x01" + wide("Big-endian text", true) +
                            "\x02plain bytes\x02" + "caf\xe9 cr\xe8me\x7f" + wide("C:\\Odd\\Path", false) + "\x01";
  const std::string input = dir.Write("in.bin", bytes);
  struct Case {
    std::string args;
    std::string out;
  };
  const Case cases[] = {
      {"-e l", "000001\tLittle-endian text\r\n000028\tBig-endian tex\r\n00005D\tC:\\Odd\\Path\r\n"},
      {"-e b", "000002\tittle-endian text\r\n000027\tBig-endian text\r\n00005E\t:\\Odd\\Path\r\n"},
      {"-e s", "000046\tplain bytes\r\n"},
      {"-e S -n 8", "000046\tplain bytes\r\n000052\tcaf\xe9 cr\xe8me\r\n"},
      {"--encoding=l --find=PATH -f", input + "\t00005D\tC:\\Odd\\Path\r\n"},
      {"-e l -n 18", "000001\tLittle-endian text\r\n"},
      {"-e l -n 19", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VeldrinScan(dir, c.args + " " + input), (Outcome{0, c.out, ""})) << c.args;
  }
  // From standard input, read as a stream.
  EXPECT_EQ(VeldrinScan(dir, "-e b -j 1 -", input), (Outcome{0, cases[1].out, ""}));
}

// Rows as (offset, text), from veldrin-scan's lines ("%06X", tab, text,
// CR LF) or from the lines of GNU strings -t x ("%7lx", a space, text, LF).
std::vector<std::pair<unsigned long, std::string>> ParseRows(const std::string& out, char sep, const char* pszEnd) {
  std::vector<std::pair<unsigned long, std::string>> rows;
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find(pszEnd, at);
    const std::string line = out.substr(at, end - at);
    at = end == std::string::npos ? out.size() : end + std::strlen(pszEnd);
    const size_t first = line.find_first_not_of(' ');
    const size_t split = line.find(sep, first);
    rows.emplace_back(std::stoul(line.substr(first, split - first), nullptr, 16), line.substr(split + 1));
  }
  return rows;
}

// Where GNU strings' rule meets ours, on input without a tab (text to it)
// and without a run longer than 4096 characters (it keeps those whole),
// the two list the same runs at the same offsets in every encoding.
TEST(VeldrinScan, ListsWhatGnuStringsListsWhereTheirRulesMeet) {
  if (std::system("strings --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no GNU strings";
  TempDir dir;
  std::mt19937 rng(1018);
  for (const char* e : {"s", "S", "l", "b"}) {
    const TextEncoding encoding = *EncodingFromLetter(*e);
    std::string bytes = RandomText(rng, 300000, encoding, 1000);
    for (char& c : bytes) c = c == '\t' ? '\x01' : c;
    const std::string input = dir.Write("in.bin", bytes);
    for (int m : {1, 4, 10}) {
      const std::string args = std::string("-e ") + e + " -n " + std::to_string(m) + " " + input;
      const Outcome ours = VeldrinScan(dir, args);
      ASSERT_EQ(ours.exitCode, 0) << args;
      const std::string strings = dir.Path("strings.txt");
      ASSERT_EQ(std::system(("strings -a -t x " + args + " >" + strings).c_str()), 0) << args;
      const auto rows = ParseRows(ours.out, '\t', "\r\n");
      EXPECT_GT(rows.size(), 100u) << args;
      EXPECT_EQ(rows, ParseRows(TempDir::Read(strings), ' ', "\n")) << args;
    }
  }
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
      {dir.Root(), 1, "veldrin-scan: " + dir.Root() + ": Is a directory\n"},   // the system's words, not the window's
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
  for (const char* usage : {"-n abc", "-n", "-j 0", "-j x", "-x", "--bogus", "--find", "--help=x", "-e", "-e x",
                            "-e ll", "--encoding=", "--encoding=L"}) {
    const Outcome run = VeldrinScan(dir, input + " " + usage);
    EXPECT_EQ(run.exitCode, 2) << usage;
    EXPECT_NE(run.err.find("Try 'veldrin-scan --help'"), std::string::npos) << usage;
  }
  const Outcome help = VeldrinScan(dir, "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: veldrin-scan [OPTION]... [FILE]..."), std::string::npos);
  EXPECT_EQ(VeldrinScan(dir, "--version"), (Outcome{0, "veldrin-scan 1.2.0\n", ""}));
  // What cannot be written is an error, also the help.
  for (const char* pszOption : {"--help", "--version"}) {
    const int status = std::system((std::string(VELDRIN_SCAN) + " " + pszOption + " >/dev/full 2>" + dir.Path("err")).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << pszOption << status;
    EXPECT_EQ(TempDir::Read(dir.Path("err")), "veldrin-scan: standard output: Disk full while accessing standard output.\n")
        << pszOption;
  }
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

// An error of the output ends the run where it happens: the inputs after
// it are not opened, so none of their errors is reported.
TEST(VeldrinScan, AnOutputErrorEndsTheRun) {
  TempDir dir;
  std::string bytes;
  for (int r = 0; bytes.size() < (1 << 20); ++r) bytes += "line of text number " + std::to_string(r) + '\n';
  const std::string input = dir.Write("in.txt", bytes);
  const Outcome run = VeldrinScan(dir, "-o /dev/full " + input + " " + dir.Path("missing") + " " + input);
  EXPECT_EQ(run, (Outcome{1, "", "veldrin-scan: /dev/full: Disk full while accessing /dev/full.\n"}));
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

// File names are bytes: tabs, line feeds, terminal sequences, bytes that
// are not UTF-8, and paths of 4,000 bytes pass through unchanged into the
// output; messages on standard error show their control bytes escaped, so
// that a name cannot drive the terminal.
TEST(VeldrinScan, TakesAnyFileNameAsItsBytes) {
  TempDir dir;
  std::string deep = dir.Root();
  while (deep.size() < 3700) {
    deep += "/" + std::string(200, 'd');
    mkdir(deep.c_str(), 0700);
  }
  const std::string longName = deep.substr(dir.Root().size() + 1) + "/" + std::string(4000 - deep.size() - 1, 'n');
  const std::pair<std::string, std::string> names[] = {
      {"tab\there.bin", "tab\\there.bin"},
      {"line\nfeed.bin", "line\\nfeed.bin"},
      {"a\x1b]0;TITLE\a\x1b[31mred\x7f\\", "a\\033]0;TITLE\\007\\033[31mred\\177\\\\"},
      {"bad\xff\xfename.bin", "bad\xff\xfename.bin"},
      {longName, longName},
  };
  for (const auto& [name, shown] : names) {
    const std::string path = dir.Root() + "/" + name;
    ASSERT_EQ(path.size() >= 4000, name == longName);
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
    const std::string shownPath = dir.Root() + "/" + shown;
    EXPECT_EQ(TempDir::Read(dir.Path("err")),
              "veldrin-scan: " + shownPath + ".missing: " + shownPath + ".missing was not found.\n");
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

// Names are the kernel's: with sub a link to a folder elsewhere,
// "sub/.." is that folder's parent, for the input, the output and the
// check that the output is no input; no input is ever emptied.
TEST(VeldrinScan, FollowsNamesAsTheKernelDoes) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Path("here").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir.Path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir.Path("elsewhere/dir").c_str(), 0700), 0);
  ASSERT_EQ(symlink("../elsewhere/dir", dir.Path("here/sub").c_str()), 0);
  const std::string hereBytes("\0text found here\0", 17), thereBytes("\0text found elsewhere\0", 22);
  const std::string here = dir.Write("here/in.bin", hereBytes), there = dir.Path("elsewhere/in.bin");
  struct Case {
    std::string args;  // run in here/
    int exitCode;
    std::string out;    // standard output
    std::string there;  // elsewhere/in.bin afterwards
  };
  const Case cases[] = {
      {"sub/../in.bin", 0, "000001\ttext found elsewhere\r\n", thereBytes},
      // The output is elsewhere/in.bin, not the input here.
      {"-o sub/../in.bin in.bin", 0, "", "000001\ttext found here\r\n"},
      // The output is the input, by another name: refused, nothing emptied.
      {"-o sub/../in.bin " + there, 2, "", thereBytes},
  };
  for (const Case& c : cases) {
    dir.Write("elsewhere/in.bin", thereBytes);
    const Outcome run = VeldrinScan(dir, c.args, "/dev/null", dir.Path("here"));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << run.err;
    EXPECT_EQ(run.out, c.out) << c.args;
    EXPECT_EQ(TempDir::Read(there), c.there) << c.args;
    EXPECT_EQ(TempDir::Read(here), hereBytes) << c.args;
  }
}

// In a working folder that was removed, relative names fail as the kernel
// fails them; nothing is read or written at the root instead.
TEST(VeldrinScan, RelativeNamesFailWhereTheWorkingFolderIsGone) {
  TempDir dir;
  const std::string input = dir.Write("in.bin", std::string("\0text of the input\0", 20));
  const std::string out = "veldrin-removed-folder-test.txt";
  struct Case {
    std::string args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"-o " + out + " " + input, 1, "veldrin-scan: " + out + ": " + out + " was not found.\n"},
      {"etc/passwd", 1, "veldrin-scan: etc/passwd: etc/passwd was not found.\n"},
  };
  for (const Case& c : cases) {
    const std::string gone = dir.Path("gone");
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    const std::string script = "cd " + gone + " && rmdir " + gone + " && exec " + VELDRIN_SCAN + " " + c.args +
                               " >" + dir.Path("stdout") + " 2>" + dir.Path("stderr");
    const int status = std::system(script.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << c.args << status;
    EXPECT_EQ(TempDir::Read(dir.Path("stderr")), c.err) << c.args;
    EXPECT_EQ(TempDir::Read(dir.Path("stdout")), "") << c.args;
    struct stat st;
    if (stat(("/" + out).c_str(), &st) == 0) {
      ADD_FAILURE() << "written at the root";
      unlink(("/" + out).c_str());
    }
  }
}

// Under an address-space limit (ulimit -v), a scan that fits on one thread
// fits on many: threads past what the limit has room for are not started,
// and those that are share one C library heap rather than reserve their own.
TEST(VeldrinScan, AScanThatFitsOnOneThreadFitsOnMany) {
  if (!kAddressSpaceIsLimitable) GTEST_SKIP() << "the sanitizer's shadow memory does not fit under ulimit -v";
  TempDir dir;
  std::string lines;
  while (lines.size() < (16 << 20)) lines += "0123456789\n";
  const std::string input = dir.Write("lines.txt", lines);
  for (const int nLimitKiB : {60000, 100000, 300000}) {
    for (const int nThreads : {1, 8, 16}) {
      const std::string script = "ulimit -v " + std::to_string(nLimitKiB) + "; exec " + VELDRIN_SCAN + " -j " +
                                 std::to_string(nThreads) + " " + input + " >/dev/null 2>" + dir.Path("err");
      const int status = std::system(("bash -c '" + script + "'").c_str());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << nLimitKiB << " KiB, -j " << nThreads;
      EXPECT_EQ(TempDir::Read(dir.Path("err")), "") << nLimitKiB << " KiB, -j " << nThreads;
    }
  }
}

// The rows of what a stream has given so far go out before the scan waits
// for more: a pipe's reader sees the first row while the writer pauses.
TEST(VeldrinScan, WritesRowsBeforeAStreamPauses) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    execl(VELDRIN_SCAN, VELDRIN_SCAN, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  auto readSome = [&] {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 20000) != 1) return std::string("(nothing within 20 s)");
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
  };
  ASSERT_EQ(write(in[1], "first line of text\n", 19), 19);
  EXPECT_EQ(readSome(), "000000\tfirst line of text\r\n");   // the writer still pauses here
  ASSERT_EQ(write(in[1], "second line\n", 12), 12);
  close(in[1]);
  EXPECT_EQ(readSome(), "000013\tsecond line\r\n");
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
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
