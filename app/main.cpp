// The start-up code: the one application object, the program's resources,
// then the entry point.
#include <cstdio>
#include <cstring>

#include "app/scanner_app.h"
#include "res/resources.h"

CScannerApp theApp;

namespace {

const char kUsage[] =
    "Usage: veldrin [FILE]\n"
    "Shows the runs of printable ASCII (bytes 0x20 to 0x7E) in FILE in a window,\n"
    "one row per run of at least 10 characters: its offset in hexadecimal and\n"
    "its text. Find selects rows, Export writes them to a text file.\n"
    "\n"
    "Everything after the program's name is one path, blanks included. A file\n"
    "named like an option below opens as ./--help or ./--version.\n"
    "Qt's standard options, such as -display DISPLAY or -platform NAME, may come\n"
    "before FILE.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "F1 in the window opens the manual page, veldrin(1).\n";

// --help or --version as the only argument: what they print, else null.
const char* StandardOptionText(int argc, char** argv) {
  if (argc != 2) return nullptr;
  if (std::strcmp(argv[1], "--help") == 0) return kUsage;
  if (std::strcmp(argv[1], "--version") == 0) return "veldrin " VELDRIN_VERSION "\n";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window or display is needed.
  if (const char* pszText = StandardOptionText(argc, argv)) {
    return std::fputs(pszText, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
  }
  AfxSetResourceTable(VeldrinResources());
  return AfxWinMain(argc, argv);
}
