/*
 * Escapes control bytes so that file names and errors are shown inert, then prints them to
 * standard error after the tool's name.
 */
#include "cli/messages.h"

#include <cstdio>

std::string EscapeControlBytes(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Backslash, tab, line feed and carriage return get short escapes here, ahead of the octal
    // form below.
    switch (c) {
      case '\\': escaped += "\\\\"; continue;
      case '\t': escaped += "\\t"; continue;
      case '\n': escaped += "\\n"; continue;
      case '\r': escaped += "\\r"; continue;
      default: break;
    }
    if (b < 0x20 || b == 0x7F) {
      // Three octal digits from the top two bits, then two groups of three: 0x1B gives \033, 0x7F
      // gives \177.
      const char octal[] = {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                            static_cast<char>('0' + (b & 7)), '\0'};
      escaped += octal;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void PrintMessage(std::string_view text) {
  std::fprintf(stderr, "veldrin-scan: %s\n", EscapeControlBytes(text).c_str());
}
