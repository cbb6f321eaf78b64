// The list view's mouse and keyboard selection, applied to a list control
// through its selection edits.
//
// A gesture selects, deselects or toggles ranges of rows. The latest gesture
// stays pending until the next one: a Shift+click after a Shift+click, or a
// drag that grows and shrinks, replaces it, putting its rows back as they
// were before it; any other gesture commits it.
#pragma once

#include <cstdint>
#include <vector>

class CListCtrl;
class CListView;

class RowSelection {
 public:
  enum class Op { Select, Deselect, Toggle };

  // pFrom: the view whose user makes the gestures; the list tells its other
  // views of them.
  explicit RowSelection(const CListView* pFrom = nullptr) : m_pFrom(pFrom) {}

  // Clears every row's flag; the pending gesture is gone with them.
  void ClearAll(CListCtrl& list);
  // The pending gesture's rows keep their flags from now on.
  void Commit() { m_pending.clear(); }
  // Puts the pending gesture's rows back as they were before it.
  void Revert(CListCtrl& list);
  // Applies op to rows nFirst..nLast (clamped to the list), as part of the
  // pending gesture.
  void Apply(CListCtrl& list, int nFirst, int nLast, Op op);

 private:
  struct Saved {
    int nFirst;
    int nLast;
    std::vector<uint64_t> words;  // the words holding rows nFirst..nLast, before
  };
  const CListView* m_pFrom;
  std::vector<Saved> m_pending;
};
