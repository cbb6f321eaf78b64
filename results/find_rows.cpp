#include "results/find_rows.h"

#include <algorithm>
#include <vector>

#include "platform/core/threads.h"
#include "results/text_match.h"

namespace {

// Below this many rows, starting threads costs more than it saves.
constexpr int kRowsPerThread = 1 << 16;

}  // namespace

BOOL SelectRowsContaining(CListCtrl& list, CString& strFind) {
  const int nCount = list.GetItemCount();
  const CTextMatcher matcher = MakeFindMatcher(strFind);
  // The matching rows as selection bits, 64 rows a word; each thread
  // fills words of its own.
  std::vector<uint64_t> matched((static_cast<size_t>(nCount) + 63) / 64);
  const int nThreads = std::min(ProcessorCount(), nCount / kRowsPerThread + 1);
  ParallelFor(nCount, nThreads, 64, [&](size_t first, size_t last) {
    for (size_t r = first; r < last; ++r) {
      if (matcher.Matches(list.GetItemTextView(static_cast<int>(r), 1))) matched[r / 64] |= uint64_t{1} << (r % 64);
    }
  });
  BOOL bFound = FALSE;
  for (uint64_t word : matched) bFound |= word != 0;
  if (bFound) list.AddToSelection(matched.data(), static_cast<int>(matched.size()));
  return bFound;
}
