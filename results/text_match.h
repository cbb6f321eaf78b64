// Find's rule: whether a run text holds the search text, ignoring the case
// of letters. The search text is upper-cased once (a-z to A-Z, as
// CString::MakeUpper does); each run text is compared in place, its letters
// folded as they are read, without a copy.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/cstring.h"

class CTextMatcher {
 public:
  // strUpper: the search text, already upper-cased.
  explicit CTextMatcher(std::string_view strUpper);

  // Whether text, a run text (bytes 0x20..0x7E), holds the search text. An
  // empty search text is in every text; one with a byte outside
  // 0x20..0x7E, or a lower-case letter, in none.
  bool Matches(std::string_view text) const;

 private:
  std::string m_strNeedle;
  bool m_bNever = false;
};

// Find's matcher for a search text as the user gave it, for the window's
// Find and veldrin-scan's --find alike: upper-cases strFind in place, as
// Find leaves it, and answers the matcher of the result.
CTextMatcher MakeFindMatcher(CString& strFind);
