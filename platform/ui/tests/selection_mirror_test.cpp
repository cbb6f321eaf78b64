// The runs of selected rows that Qt's selection model is given for screen
// readers, read from the selection's words.
#include "platform/ui/internal/selection_mirror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

std::vector<uint64_t> Words(int nRows, const std::vector<int>& selected) {
  std::vector<uint64_t> words((static_cast<size_t>(nRows) + 63) / 64, 0);
  for (int nRow : selected) words[static_cast<size_t>(nRow) >> 6] |= uint64_t{1} << (nRow & 63);
  return words;
}

TEST(SelectedRunsTest, RunsOfSelectedRows) {
  struct Case {
    const char* pszName;
    int nRows;
    std::vector<int> selected;
    Runs runs;
  };
  const Case cases[] = {
      {"no rows", 0, {}, {}},
      {"none selected", 200, {}, {}},
      {"Find's scattered rows", 30, {3, 17, 18}, {{3, 3}, {17, 18}}},
      {"first and last row", 130, {0, 129}, {{0, 0}, {129, 129}}},
      {"a run across a word's end", 200, {62, 63, 64, 65}, {{62, 65}}},
      {"runs ending and starting at a word's end", 200, {63, 65, 127, 128}, {{63, 63}, {65, 65}, {127, 128}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectedRuns(Words(c.nRows, c.selected), c.nRows), c.runs) << c.pszName;
  }
}

// Bits past the last row (left by rows that went away) select nothing, and
// words missing at the end hold no selected row.
TEST(SelectedRunsTest, OnlyRowsOfTheListCount) {
  std::vector<uint64_t> words(2, ~uint64_t{0});
  EXPECT_EQ(SelectedRuns(words, 70), (Runs{{0, 69}}));
  EXPECT_EQ(SelectedRuns(words, 300), (Runs{{0, 127}}));
}

// Every row of ten million selected is one run: a select-all stays a single
// range for Qt, whatever the count.
TEST(SelectedRunsTest, SelectAllIsOneRun) {
  const int nRows = 10'000'000;
  std::vector<uint64_t> words((nRows + 63) / 64, ~uint64_t{0});
  EXPECT_EQ(SelectedRuns(words, nRows), (Runs{{0, nRows - 1}}));
  words[nRows / 2 / 64] &= ~(uint64_t{1} << 5);
  const int nHole = nRows / 2 / 64 * 64 + 5;
  EXPECT_EQ(SelectedRuns(words, nRows), (Runs{{0, nHole - 1}, {nHole + 1, nRows - 1}}));
}

}  // namespace
