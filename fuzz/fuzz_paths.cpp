// The file layer against the kernel: random trees of folders, files and
// links (relative, absolute, dangling, in loops) and names made of ".",
// ".." and those. Each action runs twice on two copies of the tree: through
// CFile in one, through plain open(2) in the other; both must then succeed
// or fail alike and leave the same trees, so CFile opens, creates and
// empties exactly what open(2) does and touches nothing else. Reads and the
// same-file check compare the identity of what CFile opened with the
// kernel's stat of the name.
//
// Every tree lies deep below a scratch folder of its own, deeper than its
// names and links can climb with "..", so that nothing outside is reached.
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/core/file.h"

namespace {

// Folders above each tree inside its scratch folder. Names have up to 4
// steps and so have link targets; a link always lands at the same place
// relative to its own folder, so that a name climbs at most 4 levels for
// itself and 4 for each of the (up to 8) links it goes through.
constexpr int kMaxBuild = 8;
constexpr int kDepth = 4 + 4 * kMaxBuild;
constexpr int kOpenFolders = kDepth + 16;  // for nftw: no folder opened twice
constexpr UINT kRead = CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary;
constexpr UINT kWrite = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary;

const char* const kSteps[] = {"a", "b", "l", "m", ".", "..", "f", ""};

struct Tree {
  std::string base;  // the scratch folder
  std::string root;  // the tree, kDepth folders below it
};

Tree MakeTree() {
  char tmpl[] = "/tmp/veldrin-fuzz-paths-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) abort();
  Tree tree{tmpl, tmpl};
  for (int i = 0; i < kDepth; ++i) {
    tree.root += "/d";
    mkdir(tree.root.c_str(), 0700);
  }
  return tree;
}

void RemoveTree(const Tree& tree) {
  nftw(tree.base.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, kOpenFolders,
       FTW_DEPTH | FTW_PHYS);
}

// A name of one to four steps, relative, or absolute in the tree ("@").
std::string Name(FuzzedDataProvider& in) {
  std::string name = in.ConsumeBool() ? "@/" : "";
  const int nSteps = in.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < nSteps; ++i) name += std::string(i ? "/" : "") + in.PickValueInArray(kSteps);
  return name;
}

std::string InTree(const std::string& name, const Tree& tree) {
  return name.rfind("@", 0) == 0 ? tree.root + name.substr(1) : name;
}

// Everything below the scratch folder, links not followed, by relative
// name: kind, content or link target (the tree's root written "@").
std::map<std::string, std::string> Snapshot(const Tree& tree) {
  static std::map<std::string, std::string>* s_pSeen;
  static const Tree* s_pTree;
  std::map<std::string, std::string> seen;
  s_pSeen = &seen;
  s_pTree = &tree;
  nftw(tree.base.c_str(),
       [](const char* p, const struct stat* st, int, FTW*) {
         std::string what;
         if (S_ISDIR(st->st_mode)) {
           what = "dir";
         } else if (S_ISLNK(st->st_mode)) {
           char target[4096];
           const ssize_t n = readlink(p, target, sizeof target);
           std::string text(target, n > 0 ? n : 0);
           if (text.rfind(s_pTree->root, 0) == 0) text = "@" + text.substr(s_pTree->root.size());
           what = "link " + text;
         } else {
           std::string bytes(64, '\0');
           const int fd = ::open(p, O_RDONLY | O_NOFOLLOW);
           const ssize_t n = fd >= 0 ? ::read(fd, bytes.data(), bytes.size()) : -1;
           if (fd >= 0) ::close(fd);
           what = "file " + bytes.substr(0, n > 0 ? n : 0) + " " + std::to_string(st->st_mode & 07777);
         }
         (*s_pSeen)[std::string(p).substr(s_pTree->base.size())] = what;
         return 0;
       },
       kOpenFolders, FTW_PHYS);
  return seen;
}

bool SameFile(int fd, const std::string& name) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes "w" to name through open(2): created or emptied, as the shell's ">".
bool KernelWrite(const std::string& name, bool bTruncate, bool bReplaceLink) {
  struct stat st;
  if (bReplaceLink && ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(name.c_str());
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | (bTruncate ? O_TRUNC : 0) | (bReplaceLink ? O_NOFOLLOW : 0),
                        0666);
  if (fd < 0) return false;
  const bool bWritten = ::write(fd, "w", 1) == 1;
  ::close(fd);
  return bWritten;
}

bool LayerWrite(const std::string& name, UINT nMoreFlags) {
  CFile file;
  if (!file.Open(name.c_str(), kWrite | nMoreFlags)) return false;
  try {
    file.Write("w", 1);
    file.Close();
  } catch (const CFileException&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // libFuzzer reads its corpus by the names it was given: back to this
  // working directory at the end.
  const int fdHome = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Tree layer = MakeTree(), kernel = MakeTree();
  const int nBuild = in.ConsumeIntegralInRange(0, kMaxBuild);
  for (int i = 0; i < nBuild; ++i) {
    const int kind = in.ConsumeIntegralInRange(0, 2);
    const std::string name = Name(in), target = Name(in);
    for (const Tree* pTree : {&layer, &kernel}) {
      if (::chdir(pTree->root.c_str()) != 0) abort();
      const std::string path = InTree(name, *pTree);
      if (kind == 0) {
        mkdir(path.c_str(), 0700);
      } else if (kind == 1) {
        KernelWrite(path, true, false);
      } else {
        symlink(InTree(target, *pTree).c_str(), path.c_str());
      }
    }
  }
  const int nActions = in.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < nActions && in.remaining_bytes() > 0; ++i) {
    const int action = in.ConsumeIntegralInRange(0, 3);
    const std::string name = Name(in), other = Name(in);
    if (::chdir(layer.root.c_str()) != 0) abort();
    const std::string path = InTree(name, layer);
    bool bLayer = false, bKernel = false;
    if (action == 0) {
      // Read: CFile opens what open(2) finds, a regular file only.
      CFile file;
      bLayer = file.Open(path.c_str(), kRead);
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      struct stat st;
      bKernel = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
      if (fd >= 0) ::close(fd);
      if (bLayer && !SameFile(file.GetDescriptor(), path)) abort();
    } else if (action == 1 || action == 3) {
      // Create or empty, and with modeReplaceLink a link at the name
      // replaced rather than written through.
      const bool bReplace = action == 3;
      bLayer = LayerWrite(path, bReplace ? CFile::modeReplaceLink : 0);
      if (::chdir(kernel.root.c_str()) != 0) abort();
      bKernel = KernelWrite(InTree(name, kernel), true, bReplace);
    } else {
      // Same-file check: the output opened without emptying it is another
      // name's file exactly when the kernel's stat says so.
      CFile file;
      bLayer = file.Open(path.c_str(), kWrite | CFile::modeNoTruncate);
      if (bLayer) {
        const std::string otherPath = InTree(other, layer);
        struct stat a, b;
        const bool bKernelSame = ::stat(path.c_str(), &a) == 0 && ::stat(otherPath.c_str(), &b) == 0 &&
                                 a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        if (SameFile(file.GetDescriptor(), otherPath) != bKernelSame) abort();
        file.Abort();
      }
      if (::chdir(kernel.root.c_str()) != 0) abort();
      const int fd = ::open(InTree(name, kernel).c_str(), O_WRONLY | O_CREAT, 0666);
      bKernel = fd >= 0;
      if (fd >= 0) ::close(fd);
    }
    if (bLayer != bKernel) abort();
  }
  // Compared once, at the end, to keep each run short: an action that
  // parts the trees leaves a difference that later ones seldom undo.
  if (Snapshot(layer) != Snapshot(kernel)) abort();
  if (::fchdir(fdHome) != 0) abort();
  ::close(fdHome);
  RemoveTree(layer);
  RemoveTree(kernel);
  return 0;
}
