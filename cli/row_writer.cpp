#include "cli/row_writer.h"

#include "results/export_line.h"

namespace {

class LineBatch : public CRowBatch {
 public:
  LineBatch(const std::string& strPrefix, const CTextMatcher* pMatcher) : m_strPrefix(strPrefix), m_pMatcher(pMatcher) {}

  void Add(const ScanRow& row) override {
    if (m_pMatcher && !m_pMatcher->Matches(row.text)) return;
    char szOffset[kMaxOffsetText];
    const char* pEnd = WriteOffsetText(szOffset, row.nOffset, row.bFullWindow);
    m_strLines.append(m_strPrefix);
    WriteExportLine(std::string_view(szOffset, pEnd - szOffset), row.text,
                    [&](std::string_view field) { m_strLines.append(field); });
  }

  const std::string& m_strPrefix;
  const CTextMatcher* const m_pMatcher;
  std::string m_strLines;
};

}  // namespace

std::unique_ptr<CRowBatch> CRowWriter::NewBatch() { return std::make_unique<LineBatch>(m_strPrefix, m_pMatcher); }

void CRowWriter::Take(CRowBatch& batch) {
  const std::string& strLines = static_cast<LineBatch&>(batch).m_strLines;
  if (strLines.empty()) return;
  try {
    m_output.Write(strLines.data(), static_cast<UINT>(strLines.size()));
  } catch (...) {
    m_bOutputFailed = true;
    throw;
  }
}
