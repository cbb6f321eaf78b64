// The case of ASCII letters, the one way the program folds it: a-z and A-Z
// alone, whatever the locale (the window layer sets the process locale from
// the environment, where <cctype> may fold other bytes too). Find,
// CString::MakeUpper and the list's search by typing all fold with it.
#pragma once

// c with a-z made A-Z; every other byte as it is.
constexpr char AsciiUpper(char c) {
  return static_cast<unsigned char>(c - 'a') < 26 ? static_cast<char>(c - ('a' - 'A')) : c;
}
