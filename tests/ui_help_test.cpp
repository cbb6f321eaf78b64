// The help engine of this system: the manual page named like the help file,
// shown by what the desktop offers, found on the PATH. Fake programs stand
// for the desktop's: each writes its name and arguments to a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/help_engine.h"
#include "tests/temp_dir.h"

namespace {

struct FakeProgram {
  const char* pszName;
  const char* pszBody;  // shell commands; $log is the file to write to
};

// What a fake program wrote, waiting up to 5 s for it: the viewers are
// started without waiting for them.
std::string WaitForLog(const std::string& path) {
  for (int i = 0; i < 50; ++i) {
    std::string text = TempDir::Read(path);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return TempDir::Read(path);
}

TEST(DesktopHelpTest, ShowsTheManualPageByWhatTheDesktopOffers) {
  // xdg-mime answers a handler for the schemes listed in $schemes.
  const char kXdgMime[] =
      "case \" $schemes \" in *\" ${3#x-scheme-handler/} \"*) echo viewer.desktop;; esac";
  const char kRecord[] = "echo \"${0##*/} $*\" >>\"$log\"";
  struct Case {
    const char* name;
    const char* pszSchemes;  // those the desktop has a handler for
    std::vector<const char*> viewers;  // help viewers on the PATH
    const char* pszStarted;            // empty: none, WinHelp answers FALSE
  };
  const Case cases[] = {
      {"a handler for man:", "man help", {"yelp"}, "xdg-open man:veldrin\n"},
      {"a handler for help: only", "help", {"yelp"}, "xdg-open help:veldrin\n"},
      {"no handler, yelp", "", {"yelp", "khelpcenter"}, "yelp man:veldrin\n"},
      {"no handler, khelpcenter", "", {"khelpcenter"}, "khelpcenter man:veldrin\n"},
      {"nothing to show it", "", {}, ""},
  };
  const std::string strPath = getenv("PATH") ? getenv("PATH") : "";
  for (const Case& c : cases) {
    TempDir dir;
    const std::string log = dir.Path("started.log");
    std::vector<FakeProgram> programs = {{"xdg-mime", kXdgMime}, {"xdg-open", kRecord}};
    for (const char* pszViewer : c.viewers) programs.push_back({pszViewer, kRecord});
    for (const FakeProgram& program : programs) {
      const std::string path = dir.Write(program.pszName, std::string("#!/bin/sh\nlog='") + log + "' schemes='" +
                                                              c.pszSchemes + "'\n" + program.pszBody + "\n");
      chmod(path.c_str(), 0755);
    }
    // Only the fakes: what the machine has installed does not count.
    setenv("PATH", dir.Root().c_str(), 1);
    const bool bStarted = WinHelp(nullptr, "/opt/tools/veldrin.HLP", HELP_CONTEXT, 0x20000 + 102);
    setenv("PATH", strPath.c_str(), 1);
    EXPECT_EQ(bStarted, *c.pszStarted != '\0') << c.name;
    EXPECT_EQ(*c.pszStarted ? WaitForLog(log) : TempDir::Read(log), c.pszStarted) << c.name;
  }
}

}  // namespace
