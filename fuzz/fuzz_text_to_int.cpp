// The typed minimum length's conversion against the rule written another
// way: white space skipped, one sign, the digits' value modulo 2^32 read as
// a signed number, negated for '-'; and against strtol where no wrap-around
// happens.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/command_line.h"

namespace {

int Rule(const std::string& text) {
  size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos) return 0;
  bool bNegative = false;
  if (text[at] == '+' || text[at] == '-') bNegative = text[at++] == '-';
  const size_t nDigits = text.find_first_not_of("0123456789", at) == std::string::npos
                             ? text.size() - at
                             : text.find_first_not_of("0123456789", at) - at;
  // The value modulo 2^32, from the last digit up, by powers of ten.
  uint64_t nValue = 0, nPower = 1;
  for (size_t k = nDigits; k-- > 0;) {
    nValue = (nValue + (text[at + k] - '0') * nPower) % (uint64_t{1} << 32);
    nPower = nPower * 10 % (uint64_t{1} << 32);
  }
  if (bNegative) nValue = ((uint64_t{1} << 32) - nValue) % (uint64_t{1} << 32);
  return static_cast<int32_t>(static_cast<uint32_t>(nValue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the prompt hands it over: the text up to its first NUL.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();
  const int nGot = TextToInt(text.c_str());
  if (nGot != Rule(text)) abort();
  errno = 0;
  char* pEnd;
  const long nLong = std::strtol(text.c_str(), &pEnd, 10);
  const bool bSignAlone = pEnd == text.c_str();  // strtol takes no number there
  if (!bSignAlone && errno == 0 && nLong >= INT_MIN && nLong <= INT_MAX && nGot != nLong) abort();
  return 0;
}
