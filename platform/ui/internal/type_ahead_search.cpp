/*
 * Type resets the text and a cursor through the rows. Continue then reads from that cursor a slice
 * at a time, answering a row, kNotFound or kUnfinished, so a search spreads over many calls.
 */
#include "platform/ui/internal/type_ahead_search.h"

#include <algorithm>

#include "platform/core/ascii_case.h"
#include "platform/core/row_store.h"

namespace {

// Whether text starts with prefix, in any letter case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
}

}  // namespace

void TypeAheadSearch::Type(std::string_view text, bool bGoesOn, int nFocus) {
  if (!bGoesOn) m_typed.clear();
  m_typed += text;
  // Repeating one letter cycles through the rows that start with it. "aaa" searches for "a" from
  // the row after the focus, while "ab" searches for "ab" from the focus row itself.
  const bool bOneLetter = std::all_of(m_typed.begin(), m_typed.end(), [this](char c) { return c == m_typed[0]; });
  m_prefix = bOneLetter ? m_typed.substr(0, 1) : m_typed;
  m_nStart = nFocus < 0 ? 0 : nFocus + (bOneLetter ? 1 : 0);
  m_nNext = m_nStart;
  m_bWrapped = false;
}

int TypeAheadSearch::Continue(const RowStore& rows, int nRows, int nSliceRows) {
  nRows = std::min(nRows, rows.Count());
  // Rows appended meanwhile are searched too.
  int nEnd = m_bWrapped ? std::min(m_nStart, nRows) : nRows;
  for (int nSlice = 0; nSlice < nSliceRows;) {
    // Past the list's end the search wraps once, to rows 0 up to m_nStart; running out a second
    // time is final.
    if (m_nNext >= nEnd) {
      if (m_bWrapped) return kNotFound;
      m_bWrapped = true;
      m_nNext = 0;
      nEnd = std::min(m_nStart, nRows);
      continue;
    }
    // The slice's remaining budget caps this pass: with 100 rows per slice and 30 already read, at
    // most 70 more are read.
    const int nStop = std::min(nEnd, m_nNext + (nSliceRows - nSlice));
    for (int nRow = m_nNext; nRow < nStop; ++nRow) {
      if (StartsWithNoCase(rows.Text(nRow, 0), m_prefix)) return nRow;
    }
    nSlice += nStop - m_nNext;
    m_nNext = nStop;
  }
  return kUnfinished;
}
