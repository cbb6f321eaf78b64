// The list view's search by typing, apart from Qt.
//
// Letters typed in quick succession make one text. Column 0 is searched for
// a row that starts with it, ignoring the case of ASCII letters, from the
// focus row (from the next row when the text is one letter, typed once or
// more) round to the focus row: the same letter again goes on to the next
// row that starts with it. The rows are read in slices, so that a search of
// millions of rows never holds the window up; rows appended between slices
// are searched too.
#pragma once

#include <string>
#include <string_view>

class RowStore;

class TypeAheadSearch {
 public:
  // What Continue answers besides the row found.
  static constexpr int kNotFound = -1;    // no row starts with the text
  static constexpr int kUnfinished = -2;  // rows are left: call Continue again

  // Starts a search for text (not empty) typed; bGoesOn when it follows the
  // text typed before quickly enough to add to it. nFocus: the focus row,
  // or -1.
  void Type(std::string_view text, bool bGoesOn, int nFocus);
  // Reads up to nSliceRows rows of the search, among the first nRows rows
  // of rows, and answers the row found, kNotFound or kUnfinished. Once it
  // has answered a row or kNotFound, it answers the same again.
  int Continue(const RowStore& rows, int nRows, int nSliceRows);

  // The text searched for.
  const std::string& Prefix() const { return m_prefix; }

 private:
  std::string m_typed;   // the text typed in quick succession
  std::string m_prefix;  // what the rows are searched for
  // The search reads rows m_nNext on to the list's end, then from 0 up to m_nStart.
  int m_nStart = 0;
  int m_nNext = 0;
  bool m_bWrapped = false;
};
