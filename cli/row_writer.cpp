/*
 * Each piece of the scan gets its own LineBatch, which formats the rows that pass the matcher into
 * one contiguous buffer; Take then writes that buffer in one call or line by line, as the flush
 * mode asks.
 */
#include "cli/row_writer.h"

#include <algorithm>
#include <cstring>

#include "cli/output_error.h"
#include "results/export_line.h"

namespace {

class LineBatch : public CRowBatch {
 public:
  LineBatch(const std::string& strPrefix, const CTextMatcher* pMatcher) : m_strPrefix(strPrefix), m_pMatcher(pMatcher) {}

  void Add(const ScanRow& row) override {
    if (m_pMatcher && !m_pMatcher->Matches(row.text)) return;
    char szOffset[kMaxOffsetText];
    const char* pEnd = WriteOffsetText(szOffset, row.nOffset, row.bFullWindow);
    // Room for the whole line first, then plain copies into it.
    const size_t nLine = m_strPrefix.size() + (pEnd - szOffset) + row.text.size() + 3;
    if (m_nUsed + nLine > m_nCapacity) Grow(m_nUsed + nLine);
    char* p = m_pLines.get() + m_nUsed;
    auto put = [&](std::string_view field) {
      std::memcpy(p, field.data(), field.size());
      p += field.size();
    };
    put(m_strPrefix);
    WriteExportLine(std::string_view(szOffset, pEnd - szOffset), row.text, put);
    m_nUsed += nLine;
  }

  std::string_view Lines() const { return std::string_view(m_pLines.get(), m_nUsed); }

 private:
  void Grow(size_t nNeeded) {
    // Doubling keeps appends amortised; the 64 KiB slack sizes the first growth: a first line of
    // 40 bytes gets 65,576.
    const size_t nCapacity = std::max(2 * m_nCapacity, nNeeded + 64 * 1024);
    std::unique_ptr<char[]> pBigger(new char[nCapacity]);  // left uninitialised: written before read
    if (m_nUsed > 0) std::memcpy(pBigger.get(), m_pLines.get(), m_nUsed);
    m_pLines = std::move(pBigger);
    m_nCapacity = nCapacity;
  }

  const std::string& m_strPrefix;
  const CTextMatcher* const m_pMatcher;
  std::unique_ptr<char[]> m_pLines;
  size_t m_nCapacity = 0;
  size_t m_nUsed = 0;
};

}  // namespace

std::unique_ptr<CRowBatch> CRowWriter::NewBatch() { return std::make_unique<LineBatch>(m_strPrefix, m_pMatcher); }

void CRowWriter::Take(CRowBatch& batch) {
  const std::string_view strLines = static_cast<LineBatch&>(batch).Lines();
  if (strLines.empty()) return;
  try {
    if (m_flush == Flush::eachLine) {
      for (size_t at = 0; at < strLines.size();) {
        // find gives npos on a tail with no line feed; the min makes that tail one last piece, so
        // the loop always advances.
        const size_t end = std::min(strLines.find('\n', at), strLines.size() - 1) + 1;
        m_output.Write(strLines.data() + at, static_cast<UINT>(end - at));
        m_output.Flush();
        at = end;
      }
    } else {
      m_output.Write(strLines.data(), static_cast<UINT>(strLines.size()));
      if (m_flush == Flush::eachBatch) m_output.Flush();
    }
  } catch (...) {
    // Rethrown as COutputError, which is no CException, so that ScanOne's handler for input errors
    // lets it pass to main.
    throw COutputError::Current();
  }
}
