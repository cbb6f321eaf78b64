// The window's command line: argv joined into one line and split again by
// the reader of the path gives back the file argument exactly. The input
// is argv, its strings separated by NUL bytes, the program name first.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/ui/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      if (args.size() == 8) break;
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  AfxSetCommandLineArgs(static_cast<int>(argv.size()), argv.data());
  const char* pszLine = GetCommandLine();
  const char* pszPath = SkipProgramName(pszLine);

  // What the window must get: the arguments joined by single blanks, less
  // the blanks before them (the line's rule skips the blanks after the
  // program name); nothing at all for an empty line.
  std::string want;
  for (size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
  want.erase(0, want.find_first_not_of(" \t") == std::string::npos ? want.size() : want.find_first_not_of(" \t"));
  if (*pszLine == '\0') {
    if (pszPath != nullptr || !want.empty()) abort();
    return 0;
  }
  if (pszPath == nullptr || want != pszPath) abort();
  return 0;
}
