#include "platform/core/list_ctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/exception.h"

namespace {

std::string Text(const CListCtrl& list, int row, int col) { return std::string(list.GetItemText(row, col).View()); }

void Append(CListCtrl& list, const std::string& offset, const std::string& text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = list.GetItemCount();
  item.pszText = const_cast<char*>(offset.c_str());
  int row = list.InsertItem(&item);
  list.SetItemText(row, 1, text.c_str());
}

TEST(CListCtrl, KeepsWholeTexts) {
  CListCtrl list;
  for (size_t len : {1, 255, 256, 4096, 100000}) Append(list, "000000...", std::string(len, 'x'));
  ASSERT_EQ(list.GetItemCount(), 5);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Text(list, r, 0), "000000...");
  EXPECT_EQ(Text(list, 1, 1).size(), 255u);
  EXPECT_EQ(Text(list, 3, 1).size(), 4096u);
  EXPECT_EQ(Text(list, 4, 1).size(), 100000u);
  EXPECT_EQ(Text(list, 0, 7), "");   // a column never set
  EXPECT_EQ(Text(list, 9, 0), "");   // no such row
}

TEST(CListCtrl, InsertsAndRewritesAnywhere) {
  CListCtrl list;
  Append(list, "a", "A");
  Append(list, "c", "C");
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = 1;
  item.pszText = const_cast<char*>("b");
  EXPECT_EQ(list.InsertItem(&item), 1);
  list.SetItemText(0, 0, "a-longer-offset");   // not the newest record: rewritten elsewhere
  list.SetItemText(2, 1, Text(list, 2, 1).append("C").c_str());
  EXPECT_EQ(Text(list, 0, 0), "a-longer-offset");
  EXPECT_EQ(Text(list, 0, 1), "A");
  EXPECT_EQ(Text(list, 1, 0), "b");
  EXPECT_EQ(Text(list, 2, 1), "CC");
  // The selection moved with its row.
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST(CListCtrl, SelectsRowsOneByOneAndLeavesTheRestAlone) {
  CListCtrl list;
  for (int r = 0; r < 200; ++r) Append(list, "o", "t");
  EXPECT_EQ(list.GetSelectedCount(), 0);
  list.SetItemState(5, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(list.GetItemState(5, LVIS_SELECTED), 0u);   // focus is not selection
  for (int r : {0, 63, 64, 130, 199, 63}) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetSelectedCount(), 5);
  EXPECT_EQ(list.GetItemState(5, LVIS_FOCUSED | LVIS_SELECTED), static_cast<UINT>(LVIS_FOCUSED));
  list.SetRangeSelected(60, 140, true);
  EXPECT_EQ(list.GetSelectedCount(), 81 + 2);
  list.DeleteAllItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetFocusItem(), -1);
}

// Records the selection changes a view is told of.
class SelectionRecorder : public CListView {
 public:
  void OnColumnsChanged() override {}
  void OnRowsChanged() override {}
  void OnSelectionChanged(RowSpan rows) override { told.push_back(rows); }
  void OnFocusChanged(int nOld, int nNew) override { told.push_back({nOld, nNew}); }
  void OnColumnWidthChanged(int, int) override {}
  void OnMove(int, int, int, int, BOOL) override {}
  std::vector<RowSpan> told;
};

// Each selection edit tells every view but the one that made it which rows
// changed; the focus as the rows it moved from and to.
TEST(CListCtrl, SelectionEditsTellTheOtherViewsWhichRowsChanged) {
  CListCtrl list;
  for (int r = 0; r < 200; ++r) Append(list, "o", "t");
  SelectionRecorder a, b;
  list.AttachView(&a);
  list.AttachView(&b);
  const uint64_t saved[] = {~uint64_t{0}, 0, ~uint64_t{0}};
  const uint64_t found[] = {0, uint64_t{1} << 6, uint64_t{1} << 3, 0};
  struct Case {
    const char* pszEdit;
    std::function<void()> edit;   // made by view a
    std::vector<RowSpan> told;    // to view b
    int nSelected;
  };
  const std::vector<Case> cases = {
      {"one row", [&] { list.SetItemSelected(7, true, &a); }, {{7, 7}}, 1},
      {"the same again", [&] { list.SetItemSelected(7, true, &a); }, {}, 1},
      {"a range, clamped", [&] { list.SetRangeSelected(150, 900, true, &a); }, {{150, 199}}, 51},
      {"none", [&] { list.ClearSelection(&a); }, {RowSpan::All()}, 0},
      {"all", [&] { list.SelectAll(&a); }, {RowSpan::All()}, 200},
      {"bits of rows 60..130", [&] { list.SetSelectionBits(60, 130, saved + 0, &a); }, {{60, 130}}, 200 - 64},
      {"focus", [&] { list.SetFocusItem(9, &a); }, {{-1, 9}}, 200 - 64},
      {"none, by the program", [&] { list.ClearSelection(); }, {RowSpan::All()}, 0},
      {"Find's words", [&] { list.AddToSelection(found, 4); }, {{70, 131}}, 2},
      {"one row, by the program", [&] { list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED); }, {{3, 3}}, 3},
  };
  for (const Case& c : cases) {
    a.told.clear();
    b.told.clear();
    c.edit();
    EXPECT_EQ(b.told, c.told) << c.pszEdit;
    EXPECT_EQ(list.GetSelectedCount(), c.nSelected) << c.pszEdit;
    // The program's edits reach view a too; its own do not come back to it.
    const bool bByProgram = std::string(c.pszEdit).find("program") != std::string::npos ||
                            std::string(c.pszEdit) == "Find's words";
    EXPECT_EQ(a.told, bByProgram ? c.told : std::vector<RowSpan>{}) << c.pszEdit;
  }
  list.DetachView(&a);
  list.DetachView(&b);
}

TEST(CListCtrl, ColumnWidthTravelsIn16Bits) {
  CListCtrl list;
  LVCOLUMN column;
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.cx = 75;
  column.pszText = const_cast<char*>("Offset");
  list.InsertColumn(0, &column);
  list.SetColumnWidth(0, 0x10000 + 195);   // high bits are not part of it
  EXPECT_EQ(list.GetColumnWidth(0), 195);
  list.SetColumnWidth(0, 0xFFFF);           // -1: fit to contents, the width is the view's
  EXPECT_EQ(list.GetColumnWidth(0), 195);
  EXPECT_EQ(std::string(list.GetColumn(0).strHeader), "Offset");
}

TEST(RowStore, AppendsSegmentsMadeOnOtherThreadsInOrder) {
  RowStore store;
  store.SetText(store.Insert(0, "first"), 1, "row");
  RowArena arenas[2];
  std::vector<std::unique_ptr<RowSegment>> segments;
  for (int k = 0; k < 6; ++k) segments.push_back(std::make_unique<RowSegment>(arenas[k % 2]));
  // Two threads fill their segments, each in its own arena, side by side.
  auto fill = [&](int parity) {
    for (int k = parity; k < 6; k += 2) {
      for (int r = 0; r < 50000; ++r) segments[k]->Add(std::to_string(k), std::string(1 + r % 40, 'a' + k));
    }
  };
  std::thread other(fill, 1);
  fill(0);
  other.join();
  for (auto& segment : segments) store.Append(*segment);
  EXPECT_EQ(segments[0]->Count(), 0);
  ASSERT_EQ(store.Count(), 1 + 6 * 50000);
  EXPECT_EQ(store.Text(0, 0), "first");
  for (int k = 0; k < 6; ++k) {
    for (int r : {0, 1, 49999}) {
      const int row = 1 + k * 50000 + r;
      EXPECT_EQ(store.Text(row, 0), std::to_string(k));
      EXPECT_EQ(store.Text(row, 1), std::string(1 + r % 40, 'a' + k));
      EXPECT_FALSE(store.IsSelected(row));
    }
  }
  segments.clear();  // the store keeps the blocks its records lie in
  EXPECT_EQ(store.Text(300000, 1), std::string(1 + 49999 % 40, 'f'));
  store.SetSelected(300000, true);
  EXPECT_TRUE(store.IsSelected(300000));
}

// Two stores that take rows from one arena each keep the blocks their rows
// lie in, whatever becomes of the other store and of the arena.
TEST(RowStore, StoresSharingAnArenaEachKeepTheirRows) {
  struct Case {
    const char* pszWhat;
    std::function<void(std::unique_ptr<RowStore>&)> end;  // what becomes of the first store
  };
  const Case cases[] = {
      {"destroyed", [](std::unique_ptr<RowStore>& store) { store.reset(); }},
      {"cleared", [](std::unique_ptr<RowStore>& store) { store->Clear(); }},
  };
  for (const Case& c : cases) {
    RowArena arena;
    auto first = std::make_unique<RowStore>();
    RowStore second;
    // Both stores take rows of the arena's first block.
    for (RowStore* pStore : {first.get(), &second}) {
      RowSegment segment(arena);
      segment.Add("000000", "a row in the shared block");
      pStore->Append(segment);
    }
    {
      RowSegment filler(arena);  // the arena moves on to other blocks
      for (int r = 0; r < 3000; ++r) filler.Add("000000", std::string(4000, 'f'));
    }
    c.end(first);
    EXPECT_EQ(second.Text(0, 1), "a row in the shared block") << c.pszWhat;
  }
}

TEST(RowStore, NeverHoldsMoreRowsThanItsCountTakes) {
  RowStore store(1000);
  RowArena arena;
  RowSegment segment(arena);
  for (int r = 0; r < 1500; ++r) segment.Add(std::to_string(r), "text");
  EXPECT_THROW(store.Append(segment), CMemoryException);
  EXPECT_EQ(store.Count(), 1000);  // the rows that fit stay
  EXPECT_EQ(store.Text(999, 0), "999");
  EXPECT_THROW(store.Insert(1000, "one more"), CMemoryException);
  EXPECT_EQ(store.Count(), 1000);
}

TEST(RowStore, ARowCostsLittleMoreThanItsText) {
  RowStore store;
  const int rows = 1000000;
  size_t text = 0;
  for (int r = 0; r < rows; ++r) {
    std::string offset = std::to_string(r);
    std::string run(10 + r % 30, 'x');
    store.SetText(store.Insert(r, offset), 1, run);
    text += offset.size() + run.size();
  }
  EXPECT_LE(store.BytesUsed(), text + 24ull * rows + (2u << 20));
}

}  // namespace
