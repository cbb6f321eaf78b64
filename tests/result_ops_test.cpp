/*
 * Tests for the result list's column setup and fitting, for exporting rows as offset, tab, text
 * and CRLF lines, and for Find, which selects rows whose text contains the search text in any
 * case. Rows are built with AppendResultRow, selected with SelectResultRow and read back with
 * IsResultRowSelected or through Export, which writes to a file in a temporary folder and returns
 * its bytes. CTextMatcher is checked against a reference that upper-cases both strings and calls
 * CString::Find.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/export_rows.h"
#include "results/find_rows.h"
#include "results/text_match.h"
#include "results/result_list.h"
#include "tests/temp_dir.h"

namespace {

// A list view that remembers what it was told.
class RecordingView : public CListView {
 public:
  void OnColumnsChanged() override {}
  void OnRowsChanged() override {}
  void OnSelectionChanged(RowSpan) override {}
  void OnFocusChanged(int, int) override {}
  // Width changes and moves are kept in call order, so the test can compare the whole sequence.
  void OnColumnWidthChanged(int nCol, int cx) override { widths.emplace_back(nCol, cx); }
  void OnMove(int x, int y, int cx, int cy, BOOL) override { moves.push_back({x, y, cx, cy}); }
  std::vector<std::pair<int, int>> widths;
  std::vector<std::vector<int>> moves;
};

void Fill(CListCtrl& list, const std::vector<std::pair<std::string, std::string>>& rows) {
  for (const auto& [offset, text] : rows) AppendResultRow(list, offset.c_str(), text.c_str());
}

// bAll TRUE writes every row and FALSE only the selected ones. The file is closed before it is
// read back.
std::string Export(const CListCtrl& list, BOOL bAll) {
  TempDir dir;
  CFile file;
  EXPECT_TRUE(OpenExportFile(file, dir.Path("out.txt").c_str()));
  WriteResultRows(list, file, bAll);
  file.Close();
  return TempDir::Read(dir.Path("out.txt"));
}

TEST(ResultList, ColumnsAndFitToWindow) {
  RecordingView view;  // outlives the list, which tells it when it goes
  CListCtrl list;
  list.AttachView(&view);
  CreateResultColumns(list);
  ASSERT_EQ(list.GetColumnCount(), 2);
  EXPECT_EQ(std::string(list.GetColumn(0).strHeader), "Offset");
  EXPECT_EQ(list.GetColumnWidth(0), 75);
  EXPECT_EQ(std::string(list.GetColumn(1).strHeader), "Text");
  EXPECT_EQ(list.GetColumnWidth(1), 170);
  // The text column gets cx minus 105, and nothing stops it going below zero: 300 gives 195, 104
  // gives -1 and 0 gives -105.
  for (int cx : {300, 104, 103, 0}) FitResultList(list, cx, 50);
  EXPECT_EQ(view.widths, (std::vector<std::pair<int, int>>{{1, 195}, {1, -1}, {1, -2}, {1, -105}}));
  // The first fit moves the list to fill the given area: 300 wide, 50 high, at the origin.
  EXPECT_EQ(view.moves.front(), (std::vector<int>{0, 0, 300, 50}));
  EXPECT_EQ(list.GetColumnWidth(0), 75);
}

TEST(Export, WritesOffsetTabTextCrLf) {
  CListCtrl list;
  const std::string full(4096, 'q');
  Fill(list, {{"000010", "Hello, World"}, {"001000...", full}});
  // The 4096-byte text comes back whole, and the "..." stays in the offset.
  EXPECT_EQ(Export(list, TRUE), "000010\tHello, World\r\n001000...\t" + full + "\r\n");
  EXPECT_EQ(Export(list, FALSE), "");   // nothing selected
}

TEST(Export, MarkedWritesTheSelectedRowsInOrder) {
  CListCtrl list;
  for (int r = 0; r < 7; ++r) AppendResultRow(list, ("00000" + std::to_string(r)).c_str(), ("row " + std::to_string(r)).c_str());
  // Rows are selected in the order 5 then 2 but written in row order.
  SelectResultRow(list, 5);
  SelectResultRow(list, 2);
  EXPECT_EQ(Export(list, FALSE), "000002\trow 2\r\n000005\trow 5\r\n");
}

TEST(Find, SelectsMatchingRowsIgnoringCase) {
  CListCtrl list;
  Fill(list, {{"000000", "Hello, World"}, {"000010", "HELLO"}, {"000020", "help"}, {"00A000", "zzz"}});
  SelectResultRow(list, 3);
  struct Case {
    const char* find;
    BOOL found;
    std::vector<int> selected;   // after the search, on top of row 3
  };
  const std::vector<Case> cases = {
      {"hello", TRUE, {0, 1, 3}},
      {"00A", FALSE, {3}},          // offsets are not searched
      {"o, w", TRUE, {0, 3}},
      {"\xe9", FALSE, {3}},
      {"", TRUE, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Clearing rows 0 to 2 keeps each case's result from carrying into the next.
    for (int r = 0; r < 3; ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    CString find(c.find);
    EXPECT_EQ(SelectRowsContaining(list, find), c.found) << c.find;
    CString upper(c.find);
    upper.MakeUpper();
    // SelectRowsContaining upper-cases the caller's string in place, as MakeUpper does.
    EXPECT_TRUE(find == upper);
    std::vector<int> selected;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      if (IsResultRowSelected(list, r)) selected.push_back(r);
    }
    EXPECT_EQ(selected, c.selected) << c.find;
  }
}

TEST(Find, MatchesInPlaceByTheRuleOfUpperCaseCopies) {
  // Texts longer than a block of the search, the match at every place.
  const std::string text = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  // Every start position is tried, with lengths 1, 4, 7 and so on up to 37.
  for (size_t at = 0; at < text.size(); ++at) {
    for (size_t len = 1; at + len <= text.size() && len < 40; len += 3) {
      CString needle(text.substr(at, len));
      CString upperText(text.c_str());
      needle.MakeUpper();
      upperText.MakeUpper();
      EXPECT_EQ(CTextMatcher(needle.View()).Matches(text), upperText.Find(needle) >= 0) << at << " " << len;
      // Changed in its last byte, it must not match there.
      std::string other = text.substr(0, at + len - 1) + '\x01';
      CString upperOther(CString(other.c_str()));
      upperOther.MakeUpper();
      EXPECT_EQ(CTextMatcher(needle.View()).Matches(other), upperOther.Find(needle) >= 0) << at << " " << len;
    }
  }
  EXPECT_TRUE(CTextMatcher("").Matches("x"));
  EXPECT_FALSE(CTextMatcher("TOOLONG").Matches("TOOLON"));
  EXPECT_FALSE(CTextMatcher("A\tB").Matches("a\tb"));  // a search text byte no run text holds
}

// The window's Find and --find make their matcher from the user's text
// alike: letters a-z upper-cased in place, no other byte changed.
TEST(Find, MakesItsMatcherFromTheUsersText) {
  struct Case {
    const char* text;
    const char* upper;   // the text afterwards
    const char* run;     // a run text
    bool matches;
  };
  const Case cases[] = {
      {"licen", "LICEN", "GNU General Public License", true},
      {"LiCeN", "LICEN", "license", true},
      {"o, w", "O, W", "Hello, World", true},
      {"[a-z]{2}", "[A-Z]{2}", "[a-z]{2}", true},   // no pattern, just bytes
      {"caf\xe9", "CAF\xe9", "CAFE cafe", false},   // a byte no run text holds
      {"", "", "anything", true},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    const CTextMatcher matcher = MakeFindMatcher(text);
    EXPECT_EQ(std::string(text.View()), c.upper) << c.text;
    EXPECT_EQ(matcher.Matches(c.run), c.matches) << c.text << " in " << c.run;
  }
}

TEST(Find, SelectsAcrossAMillionRowsOnEveryCore) {
  CListCtrl list;
  for (int r = 0; r < 1000000; ++r) {
    // Rows with r % 7 == 3 hold the needle: rows 3, 10, up to 999995, which is (999995 - 3) / 7 +
    // 1 = 142857 rows.
    AppendResultRow(list, "000000", r % 7 == 3 ? "some text with a Needle in it" : "some text without");
  }
  // Row 1 has no needle, and it must stay selected after the search.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  CString find("needle");
  EXPECT_TRUE(SelectRowsContaining(list, find));
  EXPECT_EQ(list.GetSelectedCount(), 142857 + 1);  // rows 3, 10, ... 999995, and row 1
  EXPECT_TRUE(IsResultRowSelected(list, 1));
  EXPECT_TRUE(IsResultRowSelected(list, 999995));
  // 999996 % 7 is 1, so this row has no needle.
  EXPECT_FALSE(IsResultRowSelected(list, 999996));
}

}  // namespace
