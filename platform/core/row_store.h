// RowStore: the texts and the selection of a list's rows, compactly.
//
// Each row's texts sit in one record in large arena blocks: a column count,
// then each column's length and bytes (lengths as base-128 varints). A row
// costs a pointer to its record and one selection bit beside its texts, so
// ten million rows fit. Setting a column of the newest row, the way rows
// are filled one after another, extends its record in place.
//
// Rows can also be made apart from the store, on other threads, in a
// RowSegment, and appended to it whole: their records are not copied again.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class RowSegment;

// Where records are written, one after another, into large blocks: one
// arena per thread for its RowSegments, and one for the store's own rows.
// Segments of one arena may go to several stores; each store keeps every
// block its rows lie in for as long as it holds them.
class RowArena {
 public:
  RowArena();
  ~RowArena();
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;

 private:
  friend class RowSegment;
  friend class RowStore;
  struct Block;
  // nBytes in the block being filled, a new one when they do not fit.
  char* Allocate(size_t nBytes);
  void Reset();

  std::shared_ptr<Block> m_block;  // the block being filled
  char* m_pFree = nullptr;
  char* m_pEnd = nullptr;
};

// Two-column rows made apart from a store, to be appended to one whole.
class RowSegment {
 public:
  explicit RowSegment(RowArena& arena) : m_arena(arena) {}
  RowSegment(const RowSegment&) = delete;
  RowSegment& operator=(const RowSegment&) = delete;

  // Adds a row with these texts in columns 0 and 1. Throws
  // CMemoryException when the rows may have no more memory (see
  // memory_budget.h); the rows before stay.
  void Add(std::string_view col0, std::string_view col1);
  int Count() const { return static_cast<int>(m_records.size()); }

 private:
  friend class RowStore;
  RowArena& m_arena;
  std::vector<const char*> m_records;
  std::vector<std::shared_ptr<RowArena::Block>> m_blocks;  // the blocks they lie in
};

class RowStore {
 public:
  // nMaxRows: the most rows it takes; adding more throws CMemoryException.
  explicit RowStore(int nMaxRows = std::numeric_limits<int>::max());
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  int Count() const { return m_nRows; }
  // Inserts a row before nRow (0..Count()) with column 0 = text; answers its index.
  int Insert(int nRow, std::string_view text);
  // Appends the segment's rows, unselected, after the last row; the
  // segment is left empty. Rows past the most it takes are dropped, and
  // CMemoryException thrown.
  void Append(RowSegment& segment);
  // Sets column nCol of an existing row; columns before it that were never
  // set read as empty.
  void SetText(int nRow, int nCol, std::string_view text);
  // The text of a column, empty for a column never set. Valid until the
  // store changes.
  std::string_view Text(int nRow, int nCol) const {
    if (nRow >= 0 && nRow < m_nRows && (nCol == 0 || nCol == 1)) {
      // A scan's record, read in place: two columns, lengths of a byte each.
      const auto* p = reinterpret_cast<const unsigned char*>(Record(nRow));
      auto text = [](const unsigned char* pLength) {
        return std::string_view(reinterpret_cast<const char*>(pLength + 1), *pLength);
      };
      if (p[0] == 2 && p[1] < 0x80) {
        const unsigned char* pSecond = p + 2 + p[1];
        if (nCol == 0) return text(p + 1);
        if (*pSecond < 0x80) return text(pSecond);
      }
    }
    return TextOfAnyRecord(nRow, nCol);
  }
  void Clear();

  bool IsSelected(int nRow) const { return (m_selected[nRow >> 6] >> (nRow & 63)) & 1; }
  void SetSelected(int nRow, bool bSelected);
  // Sets or clears rows nFirst..nLast (inclusive) in one sweep.
  void SetSelectedRange(int nFirst, int nLast, bool bSelected);
  void ClearSelection();
  // The rows' selection as 64-bit words, row r in bit r % 64 of word r / 64.
  const std::vector<uint64_t>& SelectionWords() const { return m_selected; }
  void SetSelectionWords(int nFirstWord, const uint64_t* pWords, int nWords);
  // Selects the rows whose bits are set in the first nWords words.
  void AddSelectionWords(const uint64_t* pWords, int nWords);

  // Bytes held, for the memory benchmarks.
  size_t BytesUsed() const;

 private:
  struct FreeDeleter {
    void operator()(void* p) const;
  };
  template <class T>
  using Chunk = std::unique_ptr<T[], FreeDeleter>;
  using Block = RowArena::Block;

  // Rows' record pointers, in chunks that never move, so that growing the
  // list copies nothing.
  static constexpr int kChunkShift = 18;
  static constexpr size_t kChunkBytes = sizeof(const char*) << kChunkShift;
  const char*& Record(int nRow) { return m_chunks[nRow >> kChunkShift][nRow & ((1 << kChunkShift) - 1)]; }
  const char* Record(int nRow) const { return m_chunks[nRow >> kChunkShift][nRow & ((1 << kChunkShift) - 1)]; }
  std::string_view TextOfAnyRecord(int nRow, int nCol) const;
  char* Allocate(size_t nBytes);
  void WriteRecord(int nRow, const std::string_view* pColumns, size_t nColumns);
  void AddRowSlots(int nCount);
  // Keeps block for as long as this store's rows may lie in it.
  void Hold(const std::shared_ptr<Block>& block);
  void ClearBitsPastLastRow();

  std::vector<Chunk<const char*>> m_chunks;
  int m_nRows = 0;
  const int m_nMaxRows;
  std::vector<uint64_t> m_selected;
  // Every block a record lies in, once each.
  std::unordered_map<const Block*, std::shared_ptr<Block>> m_blocks;
  RowArena m_arena;  // the store's own records
};
