// A file system of 1 MiB of its own (tmpfs), mounted for a test that runs
// as root and unmounted after it; Mounted() says whether mounting worked.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& path) : m_path(path) {
    mkdir(path.c_str(), 0700);
    m_bMounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") == 0;
    m_strWhy = m_bMounted ? "" : std::string("mounting a 1 MiB tmpfs was refused: ") + std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (m_bMounted) umount(m_path.c_str());
  }
  bool Mounted() const { return m_bMounted; }
  const std::string& Why() const { return m_strWhy; }

 private:
  std::string m_path;
  bool m_bMounted;
  std::string m_strWhy;
};

