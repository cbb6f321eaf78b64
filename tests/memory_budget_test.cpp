// The memory limits the row memory keeps within.
#include "platform/core/memory_budget.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/temp_dir.h"

namespace {

constexpr size_t kMiB = 1 << 20;

// A stand-in for /proc/self/cgroup, /proc/self/mountinfo and the control
// group file systems, in a scratch folder: v1's memory controller mounted
// at v1/, v2 at v2/, as on hybrid hosts.
class ControlGroups {
 public:
  ControlGroups(const std::string& cgroup, const std::string& v1Root = "/") {
    m_dir.Write("cgroup", cgroup);
    m_dir.Write("mountinfo", "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                             "33 32 0:30 / " + m_dir.Path("cpu") + " rw,relatime - cgroup cgroup rw,cpu\n"
                             "36 32 0:33 " + v1Root + " " + m_dir.Path("v1") + " rw,relatime - cgroup cgroup rw,memory\n"
                             "42 32 0:39 / " + m_dir.Path("v2") + " rw,relatime shared:9 - cgroup2 cgroup2 rw\n");
  }
  // Writes a group's limit and usage, in MiB; limit -1 for none.
  void Group(const std::string& folder, long nLimit, long nUsage) {
    std::string path = m_dir.Root();
    for (size_t at = 0; at != std::string::npos;) {
      const size_t next = folder.find('/', at + 1);
      path = m_dir.Root() + "/" + folder.substr(0, next);
      mkdir(path.c_str(), 0700);
      at = next;
    }
    const bool bV2 = folder.rfind("v2", 0) == 0;
    const std::string limit = nLimit < 0 ? (bV2 ? "max" : "9223372036854771712") : std::to_string(nLimit * kMiB);
    m_dir.Write(folder + (bV2 ? "/memory.max" : "/memory.limit_in_bytes"), limit + "\n");
    m_dir.Write(folder + (bV2 ? "/memory.current" : "/memory.usage_in_bytes"), std::to_string(nUsage * kMiB) + "\n");
  }
  size_t Left() const {
    const size_t n = ControlGroupMemoryLeft(
        ControlGroupMemoryFiles(m_dir.Path("cgroup").c_str(), m_dir.Path("mountinfo").c_str()));
    return n == SIZE_MAX ? n : n / kMiB;
  }

 private:
  TempDir m_dir;
};

// The least that the process's own group or any group above it leaves, in
// either version; a slice's limit binds the groups in it.
TEST(ControlGroupMemory, EveryGroupAboveBindsInEitherVersion) {
  const std::string kBoth = "4:memory:/slice/app\n1:cpu:/slice/app\n0::/slice/app\n";
  {
    ControlGroups groups(kBoth);
    groups.Group("v1/slice/app", 300, 200);   // v1 alone, as many container runtimes set it
    EXPECT_EQ(groups.Left(), 100u);
  }
  {
    ControlGroups groups(kBoth);
    groups.Group("v1/slice", 300, 250);
    groups.Group("v1/slice/app", -1, 200);
    EXPECT_EQ(groups.Left(), 50u);
  }
  {
    ControlGroups groups(kBoth);
    groups.Group("v2/slice", 1000, 900);
    groups.Group("v2/slice/app", -1, 10);
    groups.Group("v1/slice/app", 500, 10);
    EXPECT_EQ(groups.Left(), 100u);
  }
  {
    ControlGroups groups(kBoth);
    groups.Group("v2/slice/app", 100, 150);   // already over
    EXPECT_EQ(groups.Left(), 0u);
  }
  {
    ControlGroups groups(kBoth);
    groups.Group("v1/slice/app", -1, 10);
    groups.Group("v2/slice/app", -1, 10);
    EXPECT_GT(groups.Left(), size_t{1} << 30);   // v1's "no limit" is a number, of exbibytes

  }
  {
    ControlGroups groups("4:memory:/slice/app\n");   // no group files at all
    EXPECT_EQ(groups.Left(), SIZE_MAX);
  }
  {
    // A container sees its own group at the mount, whose root is that group.
    ControlGroups groups("4:memory:/docker/abc\n", "/docker/abc");
    groups.Group("v1", 200, 20);
    EXPECT_EQ(groups.Left(), 180u);
  }
}

}  // namespace
