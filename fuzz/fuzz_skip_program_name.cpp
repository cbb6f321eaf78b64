// The command line's splitter against its rule written another way, and
// the properties its callers rely on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_line.h"

namespace {

// Where the path starts: after the program name, the one character that
// ended it, and the blanks after that; npos for an empty line.
size_t Rule(const std::string& line) {
  if (line.empty()) return std::string::npos;
  size_t end = line[0] == '"' ? line.find('"', 1) : line.find_first_of(" \t");
  if (end == std::string::npos) return line.size();
  const size_t rest = line.find_first_not_of(" \t", end + 1);
  return rest == std::string::npos ? line.size() : rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();  // a command line ends at its NUL
  const char* pszLine = line.c_str();
  const char* pszPath = SkipProgramName(pszLine);
  const size_t want = Rule(line);
  if (want == std::string::npos) {
    if (pszPath != nullptr) abort();
    return 0;
  }
  if (pszPath == nullptr || static_cast<size_t>(pszPath - pszLine) != want) abort();
  // What is left is taken verbatim: it never starts with a blank.
  if (*pszPath == ' ' || *pszPath == '\t') abort();
  return 0;
}
