// The scan as a stream of rows: the same rows for any number of threads
// and any piece size, in file order, also when a read fails or memory runs
// out part way.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/exception.h"
#include "scanner/scan_engine.h"
#include "scanner/testing/row_collector.h"
#include "tests/read_faults.h"
#include "tests/scan_model.h"
#include "tests/temp_dir.h"

namespace {

Rows ScanPath(const std::string& path, int m, int nThreads, size_t nPieceSize,
              TextEncoding encoding = TextEncoding::kSevenBit) {
  CFile file;
  EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary));
  RowCollector rows;
  ScanRows(file, ScanOptions{m, nThreads, nPieceSize, encoding}, rows);
  return rows.m_rows;
}

const int kThreadCounts[] = {1, 2, 7};

TEST(ScanRows, AgreesWithTheModelForAnyThreadsAndPieces) {
  TempDir dir;
  std::mt19937 rng(77);
  const size_t pieceSizes[] = {1, 2, 7, 64, 4095, 4096, 4097, 65536, 1 << 20};
  const int minimums[] = {0, 1, 10, 64, 65, 4095, 4096};
  for (int round = 0; round < 60; ++round) {
    const std::string bytes = RandomRuns(rng, std::uniform_int_distribution<size_t>(0, 60000)(rng));
    const std::string path = dir.Write("f.bin", bytes);
    const int m = minimums[round % std::size(minimums)];
    const Rows want = Model(bytes, m);
    for (int nThreads : kThreadCounts) {
      const size_t nPiece = pieceSizes[(round + nThreads) % std::size(pieceSizes)];
      ASSERT_EQ(ScanPath(path, m, nThreads, nPiece), want)
          << "round " << round << " m " << m << " threads " << nThreads << " piece " << nPiece;
    }
  }
}

// A run of each length that matters, placed so that a piece border falls
// at every place in it that matters: its first byte, around the minimum,
// around a window's length, its last byte, and the byte that ends it.
TEST(ScanRows, StitchesRunsAcrossPieceBorders) {
  TempDir dir;
  const size_t lengths[] = {9, 10, 11, 4095, 4096, 4097, 70000};
  const size_t kPiece = 80000;
  const int m = 10;
  for (size_t len : lengths) {
    std::vector<size_t> shifts;  // bytes of the run before the border
    for (size_t s : {0, 1, 2, 8, 9, 10, 11, 12, 4094, 4095, 4096, 4097, 4098, 8192, 69999}) {
      if (s <= len) shifts.push_back(s);
    }
    if (len <= 11) shifts.clear();
    for (size_t s = 0; len <= 11 && s <= len + 1; ++s) shifts.push_back(s);
    shifts.push_back(len - 1);
    shifts.push_back(len);
    for (size_t s : shifts) {
      std::string bytes(kPiece - s, '\0');
      for (size_t k = 0; k < len; ++k) bytes += static_cast<char>('!' + k % 94);
      bytes += '\n';
      bytes += "after the run";
      const std::string path = dir.Write("f.bin", bytes);
      for (int nThreads : kThreadCounts) {
        ASSERT_EQ(ScanPath(path, m, nThreads, kPiece), Model(bytes, m))
            << "length " << len << " shift " << s << " threads " << nThreads;
      }
    }
  }
}

const TextEncoding kOtherEncodings[] = {TextEncoding::kEightBit, TextEncoding::kLittleEndian16,
                                        TextEncoding::kBigEndian16};
const int kEncodingMinimums[] = {0, 1, 4, 10, 4095, 4096};

TEST(ScanRows, ReadsEachEncodingAsItsRuleSays) {
  TempDir dir;
  std::mt19937 rng(18);
  const size_t pieceSizes[] = {1, 2, 3, 7, 64, 4095, 4096, 8193, 65536};
  int round = 0;
  for (TextEncoding encoding : kOtherEncodings) {
    for (int m : kEncodingMinimums) {
      for (int k = 0; k < 3; ++k, ++round) {
        const size_t size = std::uniform_int_distribution<size_t>(0, 40000)(rng);
        // Now and then bytes with no runs built in: what random bytes happen to hold.
        std::string bytes = RandomText(rng, size, encoding);
        if (k == 2) {
          for (char& c : bytes) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        const std::string path = dir.Write("f.bin", bytes);
        const Rows want = Model(bytes, m, encoding);
        for (int nThreads : kThreadCounts) {
          const size_t nPiece = pieceSizes[(round + nThreads) % std::size(pieceSizes)];
          ASSERT_EQ(ScanPath(path, m, nThreads, nPiece, encoding), want)
              << "encoding " << static_cast<char>(encoding) << " round " << round << " m " << m << " threads "
              << nThreads << " piece " << nPiece;
        }
      }
    }
  }
}

// Runs of about one and two windows of characters, at even and odd
// offsets and next to a run of the other alignment, with a piece border at
// every place in them that matters: before, at and after their first byte,
// inside a character, around a window's length, at their end.
TEST(ScanRows, StitchesRunsOfEveryEncodingAcrossPieceBorders) {
  TempDir dir;
  const size_t kPiece = 20000;
  const size_t lengths[] = {4095, 4096, 4097, 8191, 8192, 8193};
  for (TextEncoding encoding : kOtherEncodings) {
    const size_t w = CharacterBytes(encoding);
    // c as a character of the encoding.
    auto character = [&](char c) {
      return w == 1 ? std::string(1, c) : encoding == TextEncoding::kLittleEndian16 ? std::string{c, '\0'}
                                                                                     : std::string{'\0', c};
    };
    for (size_t len : lengths) {
      std::vector<size_t> shifts;  // bytes of the run before the border
      for (size_t chars : {size_t{0}, size_t{1}, size_t{2}, size_t{4095}, size_t{4096}, size_t{4097}, len - 1, len}) {
        for (size_t extra = 0; extra < w; ++extra) shifts.push_back(chars * w + extra);
      }
      shifts.push_back(len * w + w);
      for (size_t s : shifts) {
        for (size_t align = 0; align < w; ++align) {
          std::string bytes(kPiece - s - align, '\x01');
          bytes.append(align, 'A');
          for (size_t k = 0; k < len; ++k) bytes += character(static_cast<char>('!' + k % 94));
          bytes += character('\n');
          bytes += '\x01';  // the other alignment
          for (char c : std::string("the other alignment")) bytes += character(c);
          const std::string path = dir.Write("f.bin", bytes);
          for (int m : kEncodingMinimums) {
            const Rows want = Model(bytes, m, encoding);
            for (int nThreads : kThreadCounts) {
              ASSERT_EQ(ScanPath(path, m, nThreads, kPiece, encoding), want)
                  << "encoding " << static_cast<char>(encoding) << " length " << len << " shift " << s << " align "
                  << align << " m " << m << " threads " << nThreads;
            }
          }
        }
      }
    }
  }
}

TEST(ScanRows, ReadsAStreamFromWhereItStands) {
  const char kBytes[] = "skipped\0\0stream text here\0tail ending the stream";
  const std::string input(kBytes, sizeof kBytes - 1);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    // In dribbles, so that runs cross the parts the reads give.
    for (size_t at = 0; at < input.size(); at += 5) {
      ASSERT_GT(write(fds[1], input.data() + at, std::min<size_t>(5, input.size() - at)), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(fds[1]);
  });
  char skip[9];
  for (size_t n = 0; n < sizeof skip;) n += std::max<ssize_t>(0, read(fds[0], skip, sizeof skip - n));  // offsets count from here
  CFile stream(fds[0], "(standard input)", CFile::modeRead);
  RowCollector rows;
  ScanRows(stream, ScanOptions{10, 2, 0}, rows);
  writer.join();
  close(fds[0]);
  EXPECT_EQ(rows.m_rows, Model(input.substr(9), 10));
  EXPECT_EQ(rows.m_rows.size(), 2u);
}

// A stream read in parts of odd sizes: characters split between reads
// are joined as between pieces.
TEST(ScanRows, ReadsTwoByteTextFromAStreamInPartsOfAnySize) {
  std::mt19937 rng(180);
  for (TextEncoding encoding : {TextEncoding::kLittleEndian16, TextEncoding::kBigEndian16}) {
    const std::string input = RandomText(rng, 4000, encoding, 300);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&] {
      std::mt19937 sizes(1);
      for (size_t at = 0, n; at < input.size(); at += n) {
        n = std::min<size_t>(std::uniform_int_distribution<size_t>(1, 7)(sizes), input.size() - at);
        ASSERT_EQ(write(fds[1], input.data() + at, n), static_cast<ssize_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      close(fds[1]);
    });
    CFile stream(fds[0], "(standard input)", CFile::modeRead);
    RowCollector rows;
    ScanRows(stream, ScanOptions{4, 2, 0, encoding}, rows);
    writer.join();
    close(fds[0]);
    EXPECT_EQ(rows.m_rows, Model(input, 4, encoding)) << static_cast<char>(encoding);
    EXPECT_GT(rows.m_rows.size(), 10u);
  }
}

// A read error lists the rows before the place it happened, and none
// after, in whichever piece it is; so does memory running out.
TEST(ScanRows, StopsAtAFailureAsOneReaderWould) {
  TempDir dir;
  std::mt19937 rng(5);
  const std::string bytes = RandomRuns(rng, 300000);
  const std::string path = dir.Write("f.bin", bytes);
  const size_t failures[] = {0, 1, 4096, 65535, 65536, 100000, 250001, bytes.size() - 1};
  for (size_t at : failures) {
    for (int nThreads : kThreadCounts) {
      const std::string where = "at " + std::to_string(at) + ", threads " + std::to_string(nThreads);
      {
        ReadFaultAt fault(at);
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        RowCollector rows;
        try {
          ScanRows(file, ScanOptions{10, nThreads, 65536}, rows);
          ADD_FAILURE() << "no read error " << where;
        } catch (const CFileException& e) {
          EXPECT_EQ(std::string(e.GetErrorMessage()), "A hardware I/O error was reported while accessing an unnamed file.");
        }
        EXPECT_EQ(rows.m_rows, Model(bytes, 10, at)) << where;
      }
      CFile file;
      ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
      RowCollector rows(at);
      Rows want = Model(bytes, 10);
      const size_t nAll = want.size();
      while (!want.empty() && std::stoull(want.back().first, nullptr, 16) >= at) want.pop_back();
      if (want.size() < nAll) {
        EXPECT_THROW(ScanRows(file, ScanOptions{10, nThreads, 65536}, rows), CMemoryException) << where;
      } else {
        ScanRows(file, ScanOptions{10, nThreads, 65536}, rows);
      }
      EXPECT_EQ(rows.m_rows, want) << "memory " << where;
    }
  }
}

// The same for two-byte text: a row needs the two bytes of the character
// that ends it, so a failure inside that character holds the row back.
TEST(ScanRows, StopsAtAFailureInTwoByteTextAsOneReaderWould) {
  TempDir dir;
  std::mt19937 rng(6);
  const std::string bytes = RandomText(rng, 300000, TextEncoding::kLittleEndian16);
  const std::string path = dir.Write("f.bin", bytes);
  const Rows all = Model(bytes, 10, TextEncoding::kLittleEndian16);
  ASSERT_GT(all.size(), 100u);
  // Around the ends of rows, and at piece borders.
  std::vector<size_t> failures = {0, 1, 65535, 65536, 65537, 131073, bytes.size() - 1};
  for (size_t r : {size_t{3}, all.size() / 2}) {
    const size_t end = std::stoull(all[r].first, nullptr, 16) + 2 * all[r].second.size();
    for (size_t at = end; at <= end + 2; ++at) failures.push_back(at);
  }
  for (size_t at : failures) {
    for (int nThreads : kThreadCounts) {
      ReadFaultAt fault(at);
      CFile file;
      ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
      RowCollector rows;
      EXPECT_THROW(ScanRows(file, ScanOptions{10, nThreads, 65536, TextEncoding::kLittleEndian16}, rows),
                   CFileException);
      EXPECT_EQ(rows.m_rows, Model(bytes, 10, TextEncoding::kLittleEndian16, at)) << "at " << at << ", threads " << nThreads;
    }
  }
}

// Grows the file it scans when it takes the first rows: the scan goes on
// past the length the file had at the start, as far as reads give bytes.
class GrowingFile : public RowCollector {
 public:
  explicit GrowingFile(const std::string& path) : m_path(path) {}
  void Take(CRowBatch& batch) override {
    if (!m_bGrown) {
      m_bGrown = true;
      int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND);
      EXPECT_EQ(write(fd, "\0grown by a writer\0", 19), 19);
      ::close(fd);
    }
    RowCollector::Take(batch);
  }

 private:
  const std::string m_path;
  bool m_bGrown = false;
};

TEST(ScanRows, ReadsPastTheLengthTheFileHadAtTheStart) {
  TempDir dir;
  const std::string path = dir.Write("f.bin", std::string(100000, '\0'));
  for (int nThreads : kThreadCounts) {
    dir.Write("f.bin", std::string(100000, '\0'));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    GrowingFile rows(path);
    ScanRows(file, ScanOptions{10, nThreads, 4096}, rows);
    EXPECT_EQ(rows.m_rows, (Rows{{"0186A1", "grown by a writer"}})) << nThreads;
  }
}

// Changes the file it scans when it takes the first rows.
class ChangingFile : public RowCollector {
 public:
  explicit ChangingFile(std::function<void()> change) : m_change(std::move(change)) {}
  void Take(CRowBatch& batch) override {
    if (m_change) std::exchange(m_change, nullptr)();
    RowCollector::Take(batch);
  }

 private:
  std::function<void()> m_change;
};

// A file cut short, or replaced, while it is scanned: no crash and no hang,
// and rows that come from its bytes as they were read.
TEST(ScanRows, ListsWhatItReadOfAFileThatChanges) {
  TempDir dir;
  std::mt19937 rng(11);
  const std::string bytes = RandomRuns(rng, 2 << 20);
  const std::string path = dir.Path("f.bin");
  const Rows all = Model(bytes, 10);
  for (int nThreads : kThreadCounts) {
    dir.Write("f.bin", bytes);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    ChangingFile truncated([&] { ASSERT_EQ(::truncate(path.c_str(), 5), 0); });
    ScanRows(file, ScanOptions{10, nThreads, 65536}, truncated);
    // Rows of the bytes as read: each a piece of the file as it was, at its
    // own offset, in order. A read that meets the truncation may give
    // zeros where pages went away, so runs may be cut short there; the
    // first piece, read whole before the change, is listed whole.
    const Rows& rows = truncated.m_rows;
    ASSERT_FALSE(rows.empty());
    size_t nNext = 0;
    for (const auto& [offset, text] : rows) {
      const bool bFull = offset.size() > 3 && offset.compare(offset.size() - 3, 3, "...") == 0;
      const size_t at = std::stoull(offset, nullptr, 16);
      ASSERT_GE(at, nNext) << nThreads;
      ASSERT_EQ(text, bytes.substr(at, text.size())) << offset << " " << nThreads;
      ASSERT_EQ(bFull, text.size() == kScanWindowSize) << offset;
      nNext = at + text.size();
    }
    const Rows firstPiece = Model(bytes, 10, 65536);
    EXPECT_TRUE(std::equal(firstPiece.begin(), firstPiece.end(), rows.begin())) << nThreads;

    dir.Write("f.bin", bytes);
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    ChangingFile replaced([&] {
      ASSERT_EQ(::rename(dir.Write("other.bin", "a different file altogether").c_str(), path.c_str()), 0);
    });
    ScanRows(file, ScanOptions{10, nThreads, 65536}, replaced);
    EXPECT_EQ(replaced.m_rows, all) << nThreads;  // still the file that was opened
  }
}

}  // namespace
