/*
 * Stores rows as records packed into arena blocks: a varint column count, then each column's
 * varint length and bytes. RowArena hands out space in blocks from AllocateRowMemory. A RowSegment
 * keeps the records it writes and a reference to each block they lie in; RowStore::Append then
 * takes over those pointers and references without copying. RowStore keeps one record pointer per
 * row in fixed chunks, plus one selection bit per row in 64-bit words. A changed row gets a new
 * record, and the old bytes stay in their block until Clear, so string views into a record stay
 * valid.
 */
#include "platform/core/row_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/core/exception.h"
#include "platform/core/memory_budget.h"

namespace {

// Each block is 4 MiB; a record larger than that gets a block of exactly its own size.
constexpr size_t kBlockSize = 4 << 20;

// Counts 7-bit groups: 127 takes 1 byte, 128 takes 2, 16384 takes 3.
size_t VarintSize(size_t n) {
  size_t nBytes = 1;
  while (n >= 0x80) { n >>= 7; ++nBytes; }
  return nBytes;
}

// Writes the low 7 bits first, with the high bit marking that more follow: 300 becomes 0xAC 0x02.
char* PutVarint(char* p, size_t n) {
  while (n >= 0x80) { *p++ = static_cast<char>(0x80 | (n & 0x7f)); n >>= 7; }
  *p++ = static_cast<char>(n);
  return p;
}

// Reverses PutVarint, adding each byte's low 7 bits 7 places further left until a byte with a
// clear high bit ends the value.
const char* GetVarint(const char* p, size_t* pn) {
  size_t n = 0;
  int shift = 0;
  unsigned char b;
  do {
    b = static_cast<unsigned char>(*p++);
    n |= static_cast<size_t>(b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  *pn = n;
  return p;
}

// Walks a record: answers the column count and the position after it.
const char* RecordColumns(const char* p, size_t* pnColumns) { return GetVarint(p, pnColumns); }

// The view points into the record itself; nothing is copied.
const char* SkipColumn(const char* p, std::string_view* pText) {
  size_t n;
  p = GetVarint(p, &n);
  *pText = std::string_view(p, n);
  return p + n;
}

// Walks every column, so the cost grows with the record's column count.
const char* RecordEnd(const char* p) {
  size_t nColumns;
  p = RecordColumns(p, &nColumns);
  std::string_view text;
  for (size_t c = 0; c < nColumns; ++c) p = SkipColumn(p, &text);
  return p;
}

// Columns "ab" and "" take 1 (count) + 1 + 2 + 1 + 0 = 5 bytes.
size_t RecordSize(const std::string_view* pColumns, size_t nColumns) {
  size_t nBytes = VarintSize(nColumns);
  for (size_t c = 0; c < nColumns; ++c) nBytes += VarintSize(pColumns[c].size()) + pColumns[c].size();
  return nBytes;
}

// p must have RecordSize(pColumns, nColumns) bytes free.
void PutRecord(char* p, const std::string_view* pColumns, size_t nColumns) {
  p = PutVarint(p, nColumns);
  for (size_t c = 0; c < nColumns; ++c) {
    p = PutVarint(p, pColumns[c].size());
    std::memcpy(p, pColumns[c].data(), pColumns[c].size());
    p += pColumns[c].size();
  }
}

}  // namespace

// A block of records, shared by the segments and the stores that hold
// records in it: each holds its own reference.
struct RowArena::Block {
  // If AllocateRowMemory throws CMemoryException, no Block exists and nothing is freed.
  explicit Block(size_t n) : p(static_cast<char*>(AllocateRowMemory(n))), nBytes(n) {}
  ~Block() { FreeRowMemory(p, nBytes); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  char* const p;
  const size_t nBytes;
};

RowArena::RowArena() = default;
RowArena::~RowArena() = default;

// Before the first call both pointers are null, so the first call always starts a block. The
// unused tail of the previous block is abandoned. That block lives on only through the references
// held by segments and stores.
char* RowArena::Allocate(size_t nBytes) {
  if (static_cast<size_t>(m_pEnd - m_pFree) < nBytes) {
    m_block = std::make_shared<Block>(std::max(kBlockSize, nBytes));
    m_pFree = m_block->p;
    m_pEnd = m_pFree + m_block->nBytes;
  }
  char* p = m_pFree;
  m_pFree += nBytes;
  return p;
}

// Drops only the arena's own reference; blocks that segments or stores still hold survive.
void RowArena::Reset() {
  m_block.reset();
  m_pFree = m_pEnd = nullptr;
}

void RowSegment::Add(std::string_view col0, std::string_view col1) {
  const std::string_view columns[2] = {col0, col1};
  // Reserving before the arena allocation keeps the final push_back from reallocating; capacity
  // goes 0, 256, 768, 1792.
  if (m_records.capacity() == m_records.size()) m_records.reserve(m_records.size() * 2 + 256);
  char* p = m_arena.Allocate(RecordSize(columns, 2));
  // The arena only moves forward, so comparing with the last entry is enough to list each block
  // once.
  if (m_blocks.empty() || m_blocks.back() != m_arena.m_block) m_blocks.push_back(m_arena.m_block);
  PutRecord(p, columns, 2);
  m_records.push_back(p);
}

// Chunks come from AllocateRowMemory(kChunkBytes) and must be freed with that same size.
void RowStore::FreeDeleter::operator()(void* p) const { FreeRowMemory(p, kChunkBytes); }

RowStore::RowStore(int nMaxRows) : m_nMaxRows(nMaxRows) {}
RowStore::~RowStore() = default;

// Keyed by the raw block pointer, so holding the same block again adds no second reference.
void RowStore::Hold(const std::shared_ptr<Block>& block) { m_blocks.try_emplace(block.get(), block); }

// A changed block pointer means Allocate started a new block, which the store must then hold.
char* RowStore::Allocate(size_t nBytes) {
  const Block* pBefore = m_arena.m_block.get();
  char* p = m_arena.Allocate(nBytes);
  // The store's own arena starts a block only for it.
  if (m_arena.m_block.get() != pBefore) Hold(m_arena.m_block);
  return p;
}

void RowStore::WriteRecord(int nRow, const std::string_view* pColumns, size_t nColumns) {
  // The texts may live in the record being replaced; the new record never
  // overlaps it, as the old one is left where it is.
  char* p = Allocate(RecordSize(pColumns, nColumns));
  PutRecord(p, pColumns, nColumns);
  Record(nRow) = p;
}

// Makes room for nCount more rows, unselected, after the last; throws
// CMemoryException, adding none, when the count would pass m_nMaxRows.
void RowStore::AddRowSlots(int nCount) {
  // Written as a subtraction because m_nRows never exceeds m_nMaxRows, so m_nRows + nCount cannot
  // overflow an int.
  if (nCount > m_nMaxRows - m_nRows) AfxThrowMemoryException();
  const int nRows = m_nRows + nCount;
  // A chunk indexes 2^18 = 262144 rows: 262145 rows need chunks 0 and 1.
  while (static_cast<int>(m_chunks.size()) <= ((nRows - 1) >> kChunkShift)) {
    m_chunks.emplace_back(static_cast<const char**>(AllocateRowMemory(kChunkBytes)));
  }
  // One word per 64 rows, rounded up: 65 rows need 2. The new rows start unselected, because the
  // new words are zero and ClearBitsPastLastRow keeps the spare bits of the old last word clear.
  m_selected.resize((static_cast<size_t>(nRows) + 63) / 64, 0);
  m_nRows = nRows;
}

// If AddRowSlots throws, the segment is left untouched. Otherwise the segment is emptied even when
// rows are dropped, and the store holds every one of the segment's blocks.
void RowStore::Append(RowSegment& segment) {
  const int nFirst = m_nRows;
  // As many as the count can index, then the report.
  const int nFits = std::min(segment.Count(), m_nMaxRows - m_nRows);
  AddRowSlots(nFits);
  for (const auto& block : segment.m_blocks) Hold(block);
  for (int r = 0; r < nFits; ++r) Record(nFirst + r) = segment.m_records[r];
  const bool bAll = nFits == segment.Count();
  segment.m_records.clear();
  segment.m_blocks.clear();
  if (!bAll) AfxThrowMemoryException();
}

int RowStore::Insert(int nRow, std::string_view text) {
  // -5 becomes 0; anything past Count() appends.
  nRow = std::clamp(nRow, 0, Count());
  AddRowSlots(1);
  // Rows after nRow, and their selection, move down by one.
  for (int r = m_nRows - 1; r > nRow; --r) {
    Record(r) = Record(r - 1);
    SetSelected(r, IsSelected(r - 1));
  }
  SetSelected(nRow, false);
  WriteRecord(nRow, &text, 1);
  return nRow;
}

// Rows out of range and negative columns are ignored.
void RowStore::SetText(int nRow, int nCol, std::string_view text) {
  if (nRow < 0 || nRow >= Count() || nCol < 0) return;
  const char* pRecord = Record(nRow);
  size_t nColumns;
  const char* p = RecordColumns(pRecord, &nColumns);
  const char* pEnd = RecordEnd(pRecord);
  // The way a list is filled: the newest record gains its next column in place.
  if (nCol == static_cast<int>(nColumns) && nColumns < 0x7f && pEnd == m_arena.m_pFree &&
      static_cast<size_t>(m_arena.m_pEnd - m_arena.m_pFree) >= VarintSize(text.size()) + text.size()) {
    *const_cast<char*>(pRecord) = static_cast<char>(nColumns + 1);
    // The count byte was raised first. The check above saw room in the block, so Allocate stays in
    // it and the column lands right after the record. A count under 0x7f still fits one varint
    // byte after the increment: 126 becomes 127.
    char* pOut = PutVarint(m_arena.Allocate(VarintSize(text.size()) + text.size()), text.size());
    std::memcpy(pOut, text.data(), text.size());
    return;
  }
  // Columns between the old count and nCol stay empty views, so they read as empty text.
  std::vector<std::string_view> columns(std::max<size_t>(nColumns, nCol + 1));
  for (size_t c = 0; c < nColumns; ++c) p = SkipColumn(p, &columns[c]);
  std::string copy(text);  // text may point into this store
  columns[nCol] = copy;
  WriteRecord(nRow, columns.data(), columns.size());
}

// Decodes any record, with lengths of any varint size; columns past the record's count read as
// empty.
std::string_view RowStore::TextOfAnyRecord(int nRow, int nCol) const {
  if (nRow < 0 || nRow >= Count() || nCol < 0) return {};
  size_t nColumns;
  const char* p = RecordColumns(Record(nRow), &nColumns);
  std::string_view text;
  if (static_cast<size_t>(nCol) >= nColumns) return {};
  for (int c = 0; c <= nCol; ++c) p = SkipColumn(p, &text);
  return text;
}

// Blocks that segments still hold are kept by them; the store keeps nothing.
void RowStore::Clear() {
  m_chunks.clear();
  m_nRows = 0;
  m_selected.clear();
  m_selected.shrink_to_fit();
  m_blocks.clear();
  m_arena.Reset();
}

void RowStore::SetSelected(int nRow, bool bSelected) {
  // Row 70 is bit 6 of word 1; nRow must be within 0..Count()-1.
  uint64_t bit = uint64_t{1} << (nRow & 63);
  if (bSelected) m_selected[nRow >> 6] |= bit;
  else m_selected[nRow >> 6] &= ~bit;
}

// Rows 10..200 are handled as bits 10..63 one by one, whole words for 64..127 and 128..191, then
// 192..200 one by one. An empty range after clamping does nothing.
void RowStore::SetSelectedRange(int nFirst, int nLast, bool bSelected) {
  nFirst = std::max(nFirst, 0);
  nLast = std::min(nLast, Count() - 1);
  while (nFirst <= nLast && (nFirst & 63) != 0) SetSelected(nFirst++, bSelected);
  while (nFirst + 63 <= nLast) {
    m_selected[nFirst >> 6] = bSelected ? ~uint64_t{0} : 0;
    nFirst += 64;
  }
  while (nFirst <= nLast) SetSelected(nFirst++, bSelected);
}

// The word count stays the same; only the bits are cleared.
void RowStore::ClearSelection() { std::fill(m_selected.begin(), m_selected.end(), 0); }

// The bits of the last word past the last row stay clear.
void RowStore::ClearBitsPastLastRow() {
  // With 70 rows the mask is (1 << 6) - 1, keeping rows 64..69.
  if (!m_selected.empty() && (Count() & 63) != 0) m_selected.back() &= (uint64_t{1} << (Count() & 63)) - 1;
}

void RowStore::SetSelectionWords(int nFirstWord, const uint64_t* pWords, int nWords) {
  // nFirstWord + nWords must not exceed the store's word count.
  std::copy(pWords, pWords + nWords, m_selected.begin() + nFirstWord);
  ClearBitsPastLastRow();
}

void RowStore::AddSelectionWords(const uint64_t* pWords, int nWords) {
  // Words past the store's own word count are ignored.
  const int n = std::min(nWords, static_cast<int>(m_selected.size()));
  for (int w = 0; w < n; ++w) m_selected[w] |= pWords[w];
  ClearBitsPastLastRow();
}

// Counts whole chunks, the selection's capacity, and each held block's full size, including its
// unused tail and replaced records.
size_t RowStore::BytesUsed() const {
  size_t nBytes = m_chunks.size() * kChunkBytes + m_selected.capacity() * sizeof(uint64_t);
  for (const auto& [pBlock, block] : m_blocks) nBytes += pBlock->nBytes;
  return nBytes;
}
