// veldrin-scan's consumer of rows: each piece's rows are formatted as
// export lines (with the file's name before them when asked, and only
// those that Find would select when asked) on the thread that scanned it,
// then written in file order.
#pragma once

#include <memory>
#include <string>

#include "platform/core/file.h"
#include "results/text_match.h"
#include "scanner/row_consumer.h"

class CRowWriter : public CRowConsumer {
 public:
  // When lines go out: when the output's buffer fills; with each batch,
  // for a stream read as it comes, before the scan waits for more; or one
  // by one, for a terminal.
  enum class Flush { whenFull, eachBatch, eachLine };

  // pszPrefix: written before each line (the file's name and a tab), or
  // nullptr. pMatcher: only rows it matches are written, or all for nullptr.
  CRowWriter(CFile& output, const char* pszPrefix, const CTextMatcher* pMatcher, Flush flush = Flush::whenFull)
      : m_output(output), m_strPrefix(pszPrefix ? pszPrefix : ""), m_pMatcher(pMatcher), m_flush(flush) {}

  std::unique_ptr<CRowBatch> NewBatch() override;
  // Writes the batch's lines; a write error is thrown as the output's
  // (COutputError).
  void Take(CRowBatch& batch) override;

 private:
  CFile& m_output;
  const std::string m_strPrefix;
  const CTextMatcher* const m_pMatcher;
  const Flush m_flush;
};
