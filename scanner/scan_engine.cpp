#include "scanner/scan_engine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/exception.h"
#include "platform/core/long_work.h"
#include "platform/core/threads.h"
#include "scanner/piece_scan.h"
#include "scanner/run_stitcher.h"

namespace {

// Large enough that a piece's fixed costs (a read, a batch, two stitches)
// vanish beside its bytes; the pieces in flight still take only a few MiB.
// 1 MiB measured a little faster than 256 and 512 KiB, and than 2 and 4 MiB.
constexpr size_t kDefaultPieceSize = 1024 * 1024;
constexpr int kMaxThreads = 64;
// How long the calling thread waits for a piece before it lets the window
// answer (when the pump is due): a slow read must not hold the window.
constexpr std::chrono::milliseconds kWaitSlice(10);

struct Piece {
  ULONGLONG nIndex = 0;
  ULONGLONG nStart = 0;
  std::unique_ptr<BYTE[]> pBytes;
  size_t nBytes = 0;
  bool bLast = false;              // the file ends after these bytes
  std::unique_ptr<BYTE[]> pLaneBytes;  // the lanes' own bytes, when not the file's
  TextLane lanes[2];
  PieceEdges edges[2];
  int nLanes = 0;
  std::unique_ptr<CRowBatch> batch;
  std::exception_ptr error;        // reading or listing stopped here
  bool bInnerListed = false;       // all of the inner runs are in batch
  bool bReady = false;
};

class Scan {
 public:
  Scan(CFile& file, const ScanOptions& options, CRowConsumer& consumer)
      : m_file(file),
        m_consumer(consumer),
        m_nMin(options.nMinTextLength),
        m_nPieceSize(options.nPieceSize > 0 ? options.nPieceSize : kDefaultPieceSize),
        m_bStream(file.IsStream() || file.GetLength() == 0),
        m_encoding(options.encoding),
        m_nLength(m_bStream ? 0 : file.GetLength()),
        m_stitchers{CRunStitcher(options.nMinTextLength), CRunStitcher(options.nMinTextLength)} {
    int nThreads = options.nThreads > 0 ? options.nThreads : ProcessorCount();
    nThreads = std::min(nThreads, kMaxThreads);
    // No more threads than pieces. A stream is read on the calling thread,
    // each part as soon as it comes: a read that waits for a slow writer
    // then holds up no one, and a failure needs no thread to wake.
    const ULONGLONG nPieces = m_bStream ? 1 : file.GetLength() / m_nPieceSize + 1;
    if (nPieces < static_cast<ULONGLONG>(nThreads)) nThreads = static_cast<int>(nPieces);
    // Each thread holds up to two pieces and their rows, which may take
    // twice the piece's bytes as export lines.
    nThreads = ThreadsToStart(nThreads, 2 * 3 * m_nPieceSize);
    m_nThreads = nThreads;
    // Each thread may be a piece ahead while the one before waits its turn.
    m_slots.resize(nThreads > 1 ? 2 * nThreads + 1 : 1);
  }

  ~Scan() { Stop(); }

  void Run() {
    for (int t = 0; m_nThreads > 1 && t < m_nThreads; ++t) {
      try {
        m_workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the threads that started do the work
      }
    }
    // Between pieces the window may answer; a stream's length is unknown.
    CLongWork work;
    ULONGLONG nDone = 0;
    for (ULONGLONG k = 0;; ++k) {
      Piece& piece = m_slots[k % m_slots.size()];
      if (m_workers.empty()) {
        Produce(k, piece);
      } else {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_ready.wait_for(lock, kWaitSlice, [&] { return piece.bReady && piece.nIndex == k; })) {
          lock.unlock();
          work.Step(nDone, m_nLength);
          lock.lock();
        }
      }
      const bool bLast = Hand(piece);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        piece.bReady = false;
        m_nTaken = k + 1;
      }
      m_free.notify_all();
      if (bLast) break;
      nDone = piece.nStart + piece.nBytes;
      work.Step(nDone, m_nLength);
    }
  }

 private:
  // Hands a piece's rows over, stitched to its neighbours'; answers whether
  // it was the last. Throws the piece's error once its rows are handed.
  bool Hand(Piece& piece) {
    if (CharacterBytes(m_encoding) == 2 && m_bLastByte && piece.nBytes > 0) {
      Stitch([&](CRowBatch& batch) { LeadAcrossBorder(piece, batch); });
    }
    Stitch([&](CRowBatch& batch) {
      for (int l = 0; l < piece.nLanes; ++l) StitcherOf(piece.lanes[l]).Lead(piece.lanes[l], piece.edges[l], batch);
    });
    if (piece.batch) m_consumer.Take(*piece.batch);
    piece.batch.reset();
    if (piece.bInnerListed) {
      Stitch([&](CRowBatch& batch) {
        for (int l = 0; l < piece.nLanes; ++l) StitcherOf(piece.lanes[l]).Trail(piece.lanes[l], piece.edges[l], batch);
        if (piece.bLast && !piece.error) {
          for (CRunStitcher& stitcher : m_stitchers) stitcher.Finish(batch);
        }
      });
    }
    if (piece.nBytes > 0) {
      m_nLastByte = piece.pBytes[piece.nBytes - 1];
      m_bLastByte = true;
    }
    if (piece.error) std::rethrow_exception(piece.error);
    return piece.bLast;
  }

  // The stitcher of a lane's characters: for a two-byte encoding, one for
  // those at even offsets and one for those at odd ones.
  CRunStitcher& StitcherOf(const TextLane& lane) { return m_stitchers[lane.nStart % lane.nWidth]; }

  // A two-byte character whose first byte ends the piece before and whose
  // second starts this one is in neither's lanes: judged here, between them.
  // (Text characters never overlap, so the runs that this and the lanes
  // close or open come in file order.)
  void LeadAcrossBorder(const Piece& piece, CRowBatch& batch) {
    const BYTE pair[2] = {m_nLastByte, piece.pBytes[0]};
    BYTE scratch[LaneScratchBytes(2)];
    TextLane lanes[2];
    DecodeLanes(m_encoding, pair, 2, piece.nStart - 1, scratch, lanes);
    StitcherOf(lanes[0]).Lead(lanes[0], FindPieceEdges(lanes[0]), batch);
  }

  // Stitches into a batch of its own and hands it over: also the rows it
  // holds when stitching throws.
  template <class F>
  void Stitch(F&& stitch) {
    std::unique_ptr<CRowBatch> batch = m_consumer.NewBatch();
    try {
      stitch(*batch);
    } catch (...) {
      m_consumer.Take(*batch);
      throw;
    }
    m_consumer.Take(*batch);
  }

  void Work() {
    for (;;) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_free.wait(lock, [&] { return m_bStop || m_nNext >= m_nEnd || m_nNext < m_nTaken + m_slots.size(); });
      if (m_bStop || m_nNext >= m_nEnd) return;
      const ULONGLONG k = m_nNext++;
      Piece& piece = m_slots[k % m_slots.size()];
      lock.unlock();
      Produce(k, piece);
      lock.lock();
      if (piece.bLast || piece.error) m_nEnd = std::min(m_nEnd, k + 1);
      piece.bReady = true;
      lock.unlock();
      m_ready.notify_all();
      m_free.notify_all();
    }
  }

  // Reads piece k and lists its inner runs; records, rather than throws,
  // what fails. A stream's pieces are made in order, on one thread.
  void Produce(ULONGLONG k, Piece& piece) {
    piece.nIndex = k;
    piece.nBytes = 0;
    piece.bLast = false;
    piece.nLanes = 0;
    piece.error = nullptr;
    piece.bInnerListed = false;
    try {
      if (!piece.pBytes) piece.pBytes.reset(new BYTE[m_nPieceSize]);
      if (!piece.pLaneBytes && m_encoding != TextEncoding::kSevenBit) {
        piece.pLaneBytes.reset(new BYTE[LaneScratchBytes(m_nPieceSize)]);
      }
      if (m_bStream) {
        piece.nStart = m_nStreamPosition;
        piece.nBytes = m_file.Read(piece.pBytes.get(), static_cast<UINT>(m_nPieceSize));
        piece.bLast = piece.nBytes == 0;
        m_nStreamPosition += piece.nBytes;
      } else {
        piece.nStart = k * m_nPieceSize;
        ReadPiece(piece);
      }
    } catch (...) {
      piece.error = AfxCurrentException();
    }
    piece.nLanes = DecodeLanes(m_encoding, piece.pBytes.get(), piece.nBytes, piece.nStart, piece.pLaneBytes.get(),
                               piece.lanes);
    for (int l = 0; l < piece.nLanes; ++l) piece.edges[l] = FindPieceEdges(piece.lanes[l]);
    try {
      piece.batch = m_consumer.NewBatch();
      ListInnerRuns(piece.lanes, piece.edges, piece.nLanes, m_nMin, *piece.batch);
      piece.bInnerListed = true;
    } catch (...) {
      if (!piece.error) piece.error = AfxCurrentException();
    }
  }

  // Fills the piece from the file; fewer bytes only at the end, or before
  // a read error (which is then thrown).
  void ReadPiece(Piece& piece) {
    while (piece.nBytes < m_nPieceSize) {
      UINT n = m_file.ReadAt(piece.nStart + piece.nBytes, piece.pBytes.get() + piece.nBytes,
                             static_cast<UINT>(m_nPieceSize - piece.nBytes));
      if (n == 0) {
        piece.bLast = true;
        return;
      }
      piece.nBytes += n;
    }
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bStop = true;
    }
    m_free.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
  }

  CFile& m_file;
  CRowConsumer& m_consumer;
  const int m_nMin;
  const size_t m_nPieceSize;
  const bool m_bStream;
  const TextEncoding m_encoding;
  const ULONGLONG m_nLength;  // 0 for a stream
  int m_nThreads = 1;
  CRunStitcher m_stitchers[2];
  BYTE m_nLastByte = 0;      // the last byte of the pieces handed so far
  bool m_bLastByte = false;
  std::vector<Piece> m_slots;  // piece k in slot k % size
  std::vector<std::thread> m_workers;

  std::mutex m_mutex;
  std::condition_variable m_ready;  // a piece is ready
  std::condition_variable m_free;   // a slot is free, or the scan stops
  ULONGLONG m_nNext = 0;            // the next piece to read
  ULONGLONG m_nTaken = 0;           // pieces handed over
  ULONGLONG m_nEnd = ~0ull;         // no piece from here on is read
  bool m_bStop = false;

  ULONGLONG m_nStreamPosition = 0;
};

}  // namespace

void ScanRows(CFile& file, const ScanOptions& options, CRowConsumer& consumer) {
  try {
    Scan scan(file, options, consumer);
    scan.Run();
  } catch (...) {
    std::rethrow_exception(AfxCurrentException());
  }
}
