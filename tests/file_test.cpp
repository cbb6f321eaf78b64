/*
 * Tests the file class against the real file system: which paths open and with what error cause,
 * reads at any position from two threads, an injected read fault, pipe streams, buffered writes, a
 * full device, share locks, links and truncation. Open failures arrive in a CFileException whose
 * m_cause and message texts are compared exactly. AfxFullPath is checked for what it adds to a
 * name and what it drops, also after the working directory is removed. TempDir supplies a scratch
 * folder per test, and ReadFaultAt swaps the low-level read function while it lives.
 */
#include "platform/core/file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "tests/read_faults.h"
#include "tests/temp_dir.h"

namespace {

// Read flags let other readers in but deny writers; write flags create the file and, as the tests
// below show, empty an existing one unless modeNoTruncate is added.
constexpr UINT kRead = CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary;
constexpr UINT kWrite = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary;

// Returns the cause of a failed open, or none on success; the local CFile goes out of scope at
// return, so a successful open does not keep holding the file.
int OpenCause(const std::string& path, UINT flags) {
  CFile file;
  CFileException error;
  if (file.Open(path.c_str(), flags, &error)) return CFileException::none;
  return error.m_cause;
}

TEST(CFile, OpensRegularFilesOnlyForReading) {
  TempDir dir;
  dir.Write("file", "x");
  // The fifo never gets a writer, so an open that waited for one would hang here; its case expects
  // an immediate accessDenied.
  mkfifo(dir.Path("fifo").c_str(), 0600);
  // A file used as a folder gives badPath; a directory, a fifo and a device node are all refused
  // with accessDenied, and an empty name reads as not found.
  const std::pair<std::string, int> cases[] = {
      {dir.Path("file"), CFileException::none},
      {dir.Path("missing"), CFileException::fileNotFound},
      {dir.Path("file/below"), CFileException::badPath},
      {dir.Root(), CFileException::accessDenied},
      {dir.Path("fifo"), CFileException::accessDenied},   // and does not wait for a writer
      {"/dev/zero", CFileException::accessDenied},
      {"", CFileException::fileNotFound},
  };
  for (const auto& [path, cause] : cases) EXPECT_EQ(OpenCause(path, kRead), cause) << path;
}

TEST(CFile, PermissionDenied) {
  TempDir dir;
  const std::string path = dir.Write("secret", "x");
  chmod(path.c_str(), 0600);
  // The folder must be searchable by the other user the root branch switches to, or the open would
  // fail on the folder rather than on the file.
  chmod(dir.Root().c_str(), 0755);
  // Mode 0 refuses only a non-root user; root passes permission bits, so that branch forks a child
  // that drops to another uid and gid first.
  if (geteuid() != 0) {
    chmod(path.c_str(), 0);
    EXPECT_EQ(OpenCause(path, kRead), CFileException::accessDenied);
    return;
  }
  // Root reads everything: ask as an ordinary user instead.
  pid_t pid = fork();
  if (pid == 0) {
    // The group is set first because after setuid the process could no longer change it. Exit 2
    // marks a failed switch, 1 a wrong cause.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(OpenCause(path, kRead) == CFileException::accessDenied ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Passes only when the child exited normally with status 0, meaning it saw accessDenied.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(CFile, ReadsAnywhereFromSeveralThreadsAtOnce) {
  TempDir dir;
  // 1 MiB plus 777 bytes, so the size is no multiple of the 70000-byte reads; random bytes from a
  // fixed seed make any misplaced read show.
  std::string bytes(1 << 20 | 777, '\0');
  std::mt19937 rng(7);
  for (char& c : bytes) c = static_cast<char>(rng());
  const std::string path = dir.Write("big", bytes);
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), kRead));
  auto readAt = [&](unsigned seed) {
    std::mt19937 r(seed);
    for (int k = 0; k < 200; ++k) {
      // Positions run up to 10 bytes past the end, so reads starting at or after the end must
      // return 0 bytes and compare with an empty substring.
      const size_t pos = std::uniform_int_distribution<size_t>(0, bytes.size() + 10)(r);
      std::string got(70000, '\0');
      // ReadAt returns the count it read; resizing to it lets a short read near the end compare
      // with the equally short substring.
      got.resize(file.ReadAt(pos, got.data(), static_cast<UINT>(got.size())));
      ASSERT_EQ(got, bytes.substr(std::min(pos, bytes.size()), 70000)) << pos;
    }
  };
  // Both threads use one CFile; each ReadAt carries its own position, so the two must not disturb
  // each other or the position Read uses.
  std::thread other(readAt, 1);
  readAt(2);
  other.join();
  // Read goes on from where it stands, whatever ReadAt did.
  std::string all(bytes.size() + 1, '\0');
  // Read starts at 0 because no ReadAt moved the position: first 1000 bytes, then the rest.
  EXPECT_EQ(file.Read(all.data(), 1000), 1000u);
  // Asks for one byte more than remains and gets exactly the remaining count; the next Read at the
  // end gives 0.
  EXPECT_EQ(file.Read(all.data() + 1000, static_cast<UINT>(all.size() - 1000)), bytes.size() - 1000);
  all.resize(bytes.size());
  EXPECT_EQ(all, bytes);
  EXPECT_EQ(file.Read(all.data(), 10), 0u);
  file.Close();
}

TEST(CFile, AReadErrorComesWhereItHappens) {
  TempDir dir;
  const std::string path = dir.Write("f", std::string(10000, 'x'));
  // While fault lives, any read starting at or after byte 6000 fails with EIO, and earlier reads
  // stop at 6000.
  ReadFaultAt fault(6000);
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), kRead));
  char buf[10000];
  // The bytes before the bad place come first; the next read fails there.
  EXPECT_EQ(file.ReadAt(1000, buf, sizeof buf), 5000u);
  // Read from 0 gets 6000 bytes and now stands at the fault, so the following Read throws.
  EXPECT_EQ(file.Read(buf, sizeof buf), 6000u);
  try {
    file.Read(buf, sizeof buf);
    FAIL() << "no read error";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::hardIO);
    // The expected text carries no file name, unlike the disk-full text below, which names the
    // device.
    EXPECT_EQ(std::string(e.GetErrorMessage()), "A hardware I/O error was reported while accessing an unnamed file.");
  }
  // ReadAt throws too when it starts exactly at the fault.
  EXPECT_THROW(file.ReadAt(6000, buf, 1), CFileException);
}

TEST(CFile, ReadsAStreamAsItComes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Wraps the pipe's read end by descriptor under a display name; a pipe cannot seek, and the
  // class treats it as a stream.
  CFile stream(fds[0], "(standard input)", CFile::modeRead);
  EXPECT_TRUE(stream.IsStream());
  ASSERT_EQ(write(fds[1], "abc", 3), 3);
  char buf[100];
  EXPECT_EQ(stream.Read(buf, sizeof buf), 3u);  // no waiting for the rest
  close(fds[1]);
  // With the write end closed the next Read sees end of input and returns 0 instead of blocking.
  EXPECT_EQ(stream.Read(buf, sizeof buf), 0u);
  // A positioned read on a stream is refused with an exception.
  EXPECT_THROW(stream.ReadAt(0, buf, 1), CFileException);
  close(fds[0]);
}

TEST(CFile, WritesThroughItsBuffer) {
  TempDir dir;
  // The file starts with longer content, so an open that failed to empty it would leave a tail
  // after the written bytes.
  const std::string path = dir.Write("out", "old content that is longer");
  std::string want;
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
    // 30000 writes of a few bytes each pass through the buffer, then one 200000-byte write; the
    // file must hold them all in order.
    for (int k = 0; k < 30000; ++k) {
      std::string piece = std::to_string(k) + "\t";
      file.Write(piece.data(), piece.size());
      want += piece;
    }
    std::string big(200000, 'z');
    file.Write(big.data(), big.size());
    want += big;
    file.Close();
  }
  // TempDir::Read reads the file after the CFile has been closed and destroyed.
  EXPECT_EQ(TempDir::Read(path), want);
  {
    CFile file;   // closed by its destructor: what was written stays
    ASSERT_TRUE(file.Open(path.c_str(), kWrite));
    file.Write("again", 5);
  }
  // Opening for write again emptied the file, and the destructor's close kept the five bytes
  // written.
  EXPECT_EQ(TempDir::Read(path), "again");
}

TEST(CFile, FullDiskNamesTheFile) {
  CFile file;
  // /dev/full opens normally but fails every write with ENOSPC.
  ASSERT_TRUE(file.Open("/dev/full", kWrite));
  // Write does not throw here; the failure surfaces when Close flushes the buffered byte.
  file.Write("x", 1);
  try {
    file.Close();
    FAIL() << "no error";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    EXPECT_EQ(std::string(e.GetErrorMessage()), "Disk full while accessing /dev/full.");
  }
  // Close leaves the file closed even though its flush threw.
  EXPECT_FALSE(file.IsOpen());
}

// Root could open a 0444 file for writing at the system level, so this refusal has to come from
// Open itself; the content must stay unchanged.
TEST(CFile, ReadOnlyFileIsNotOpenedForWritingEvenByRoot) {
  TempDir dir;
  const std::string path = dir.Write("ro", "keep me");
  chmod(path.c_str(), 0444);
  EXPECT_EQ(OpenCause(path, kWrite), CFileException::accessDenied);
  EXPECT_EQ(TempDir::Read(path), "keep me");
}

TEST(CFile, ShareDenyWriteKeepsOutWritersThatLock) {
  TempDir dir;
  const std::string path = dir.Write("shared", "keep me");
  CFile reader;
  ASSERT_TRUE(reader.Open(path.c_str(), kRead));
  // A second read open succeeds while the reader holds the file.
  EXPECT_EQ(OpenCause(path, kRead), CFileException::none);   // readers share
  // A write open fails with sharingViolation while a reader holds the file, and must fail before
  // emptying it.
  EXPECT_EQ(OpenCause(path, kWrite), CFileException::sharingViolation);
  EXPECT_EQ(TempDir::Read(path), "keep me");   // not emptied either
  reader.Close();
  // Once the reader closes, the same write open succeeds.
  EXPECT_EQ(OpenCause(path, kWrite), CFileException::none);
}

// Each cause has a fixed text with the file name put in; a null name reads as "an unnamed file".
// ENOSPC and EDQUOT both map to diskFull.
TEST(CFileException, TextsForEveryCause) {
  const std::pair<int, const char*> cases[] = {
      {CFileException::none, "No error occurred."},
      {CFileException::genericException, "An unknown error occurred while accessing /f."},
      {CFileException::fileNotFound, "/f was not found."},
      {CFileException::badPath, "/f contains an invalid path."},
      {CFileException::tooManyOpenFiles, "/f could not be opened because there are too many open files."},
      {CFileException::accessDenied, "Access to /f was denied."},
      {CFileException::invalidFile, "An invalid file handle was associated with /f."},
      {CFileException::removeCurrentDir, "/f could not be removed because it is the current directory."},
      {CFileException::directoryFull, "/f could not be created because the directory is full."},
      {CFileException::badSeek, "Seek failed on /f"},
      {CFileException::hardIO, "A hardware I/O error was reported while accessing /f."},
      {CFileException::sharingViolation, "A sharing violation occurred while accessing /f."},
      {CFileException::lockViolation, "A locking violation occurred while accessing /f."},
      {CFileException::diskFull, "Disk full while accessing /f."},
      {CFileException::endOfFile, "An attempt was made to access /f past its end."},
  };
  for (const auto& [cause, text] : cases) {
    EXPECT_EQ(std::string(CFileException(cause, 0, "/f").GetErrorMessage()), text);
  }
  EXPECT_EQ(std::string(CFileException(CFileException::hardIO, 0, nullptr).GetErrorMessage()),
            "A hardware I/O error was reported while accessing an unnamed file.");
  EXPECT_EQ(CFileException::OsErrorToCause(ENOSPC), CFileException::diskFull);
  EXPECT_EQ(CFileException::OsErrorToCause(EDQUOT), CFileException::diskFull);
  EXPECT_EQ(std::string(CMemoryException().GetErrorMessage()), "Out of memory.");
}

// The command line speaks as the system does where the cause's text would
// say another thing; the window keeps the cause's text.
TEST(CFileException, SystemTextsWhereTheCauseMisleads) {
  struct Case {
    int nErrno;
    const char* pszWindow;
    const char* pszCommandLine;
  };
  // For a directory, a read-only file system or an unsupported operation, the system text differs
  // from the cause's; for EACCES, ENOENT and ENOSPC both texts read the same.
  const Case cases[] = {
      {EISDIR, "Access to /f was denied.", "Is a directory"},
      {EROFS, "Access to /f was denied.", "Read-only file system"},
      {EACCES, "Access to /f was denied.", "Access to /f was denied."},
      {ENOENT, "/f was not found.", "/f was not found."},
      {ENOSPC, "Disk full while accessing /f.", "Disk full while accessing /f."},
      {ENOTSUP, "An unknown error occurred while accessing /f.", "Operation not supported"},
  };
  for (const Case& c : cases) {
    const CFileException e(CFileException::OsErrorToCause(c.nErrno), c.nErrno, "/f");
    EXPECT_EQ(std::string(e.GetErrorMessage()), c.pszWindow) << c.nErrno;
    EXPECT_EQ(std::string(e.GetSystemErrorMessage()), c.pszCommandLine) << c.nErrno;
  }
}

// Runs in dir as the working directory, then goes back.
class InFolder {
 public:
  // Saves the working directory in a 4096-byte buffer, then enters dir; failures are recorded as
  // test failures, not thrown.
  explicit InFolder(const std::string& dir) {
    EXPECT_NE(getcwd(m_szOld, sizeof m_szOld), nullptr);
    EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
  }
  // Restores the saved directory so later tests don't run in a scratch folder that has since been
  // removed.
  ~InFolder() { EXPECT_EQ(chdir(m_szOld), 0); }

 private:
  char m_szOld[4096];
};

// The full path only adds the working directory and drops what names
// nothing ("." steps, repeated slashes); ".." stays, for the kernel to take
// after the links before it.
TEST(AfxFullPath, NamesWhatThePathNames) {
  TempDir dir;
  InFolder in(dir.Root());
  const std::string here = dir.Root();
  // Only "." steps and doubled slashes are dropped; "..", a trailing "/." and a trailing "/" stay,
  // and a relative name gets the working directory in front.
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/full", "/dev/full"},
      {"/a//b/./c/../d", "/a/b/c/../d"},
      {"/..", "/.."},
      {"out.txt", here + "/out.txt"},
      {"./sub/../x.txt", here + "/sub/../x.txt"},
      {"file/.", here + "/file/."},
      {"dir/", here + "/dir/"},
  };
  for (const auto& [path, full] : cases) EXPECT_EQ(std::string(AfxFullPath(path.c_str())), full) << path;
}

// Where the working directory was removed, a relative name stays relative
// in texts, and opens nothing: not "/name".
TEST(AfxFullPath, ARemovedWorkingDirectoryLeavesNamesRelative) {
  TempDir dir;
  const std::string gone = dir.Path("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  InFolder in(gone);
  // Linux lets the current directory be removed, after which getcwd can no longer name it.
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  // With no working directory to add, the name comes back exactly as given.
  EXPECT_EQ(std::string(AfxFullPath("etc/passwd")), "etc/passwd");
  CFile file;
  CFileException error;
  // The relative name is not taken from "/", so /etc/passwd stays unopened and the name reads as
  // not found.
  EXPECT_FALSE(file.Open("etc/passwd", kRead, &error));
  EXPECT_EQ(std::string(error.GetErrorMessage()), "etc/passwd was not found.");
  // Creating a file in the removed folder fails too, with fileNotFound.
  EXPECT_FALSE(file.Open("out.txt", kWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// sub is a link to a folder elsewhere: "sub/.." is that folder's parent,
// as the kernel takes it, for reading, creating and emptying alike.
TEST(CFile, OpensNamesAsTheKernelFindsThem) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Path("here").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir.Path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir.Path("elsewhere/dir").c_str(), 0700), 0);
  dir.Write("here/x.txt", "here");
  dir.Write("elsewhere/x.txt", "elsewhere");
  // here/sub points to elsewhere/dir, so sub/.. is elsewhere, not here.
  ASSERT_EQ(symlink("../elsewhere/dir", dir.Path("here/sub").c_str()), 0);
  InFolder in(dir.Path("here"));
  // The relative and the absolute spelling must both reach elsewhere/x.txt.
  for (const std::string& name : {std::string("sub/../x.txt"), dir.Path("here/sub/../x.txt")}) {
    CFile file;
    ASSERT_TRUE(file.Open(name.c_str(), kRead)) << name;
    char buf[20];
    EXPECT_EQ(std::string(buf, file.Read(buf, sizeof buf)), "elsewhere") << name;
    // GetFilePath keeps ".." unresolved: the working directory followed by the name as given.
    EXPECT_EQ(std::string(file.GetFilePath()), dir.Path("here/sub/../x.txt"));
  }
  CFile out;
  // Creating through the link also lands in elsewhere, and nothing may appear in here.
  ASSERT_TRUE(out.Open("sub/../new.txt", kWrite));
  out.Write("new", 3);
  out.Close();
  EXPECT_EQ(TempDir::Read(dir.Path("elsewhere/new.txt")), "new");
  struct stat st;
  EXPECT_NE(stat(dir.Path("here/new.txt").c_str(), &st), 0);
  EXPECT_EQ(TempDir::Read(dir.Path("here/x.txt")), "here");
}

// A link at the name: written through by default, as the shell's ">" does;
// with modeReplaceLink replaced by a new file, where it points left alone,
// whether that is there or not.
TEST(CFile, ReplacesALinkOnlyWhenAsked) {
  struct Case {
    bool bTargetExists;
    UINT nMoreFlags;
    std::string target;  // afterwards; "-" for missing
    bool bLink;          // whether the name is still a link
  };
  // Without modeReplaceLink the write goes through the link, creating a missing target; with it
  // the link becomes a regular file holding the new bytes, and the target keeps "old" or stays
  // missing.
  const Case cases[] = {
      {true, 0, "new", true},
      {false, 0, "new", true},
      {true, CFile::modeReplaceLink, "old", false},
      {false, CFile::modeReplaceLink, "-", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.bTargetExists) dir.Write("target", "old");
    ASSERT_EQ(symlink(dir.Path("target").c_str(), dir.Path("link").c_str()), 0);
    CFile file;
    ASSERT_TRUE(file.Open(dir.Path("link").c_str(), kWrite | c.nMoreFlags));
    file.Write("new", 3);
    file.Close();
    struct stat st;
    const bool bTargetThere = stat(dir.Path("target").c_str(), &st) == 0;
    EXPECT_EQ(bTargetThere ? TempDir::Read(dir.Path("target")) : "-", c.target) << c.bTargetExists << c.nMoreFlags;
    EXPECT_EQ(TempDir::Read(dir.Path("link")), "new");
    // lstat looks at the name itself, so S_ISLNK tells whether it is still a link after the close.
    ASSERT_EQ(lstat(dir.Path("link").c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.bLink) << c.bTargetExists << c.nMoreFlags;
  }
}

// modeNoTruncate keeps what the file holds until SetLength empties it.
TEST(CFile, EmptiesOnlyWhenTold) {
  TempDir dir;
  const std::string path = dir.Write("out", "old content");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), kWrite | CFile::modeNoTruncate));
  EXPECT_EQ(TempDir::Read(path), "old content");
  // SetLength(0) empties the file; the write then lands at offset 0, leaving just "new".
  file.SetLength(0);
  file.Write("new", 3);
  file.Close();
  EXPECT_EQ(TempDir::Read(path), "new");
}

}  // namespace
