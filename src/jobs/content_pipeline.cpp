#include "jobs/content_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "container/page_lanes_choice.h"

namespace zorvanel {
namespace {

// The cipher's share of a chunk that one thread takes at a time: small enough
// that the two threads finish a chunk together, large enough that taking one
// costs nothing next to enciphering it.
constexpr std::int64_t kCipherUnitSize = 16 * kPageSize;

// The page words of one chunk: one per page it touches.
constexpr std::int64_t kWordsPerChunk = kContentChunkSize / kPageSize + 1;

// Where each chunk of the content lies in the file.
class ChunkPlan {
 public:
  explicit ChunkPlan(const ContentPlace& place)
      : start_(place.position), end_(place.position + std::max<std::int64_t>(place.length, 0)) {}

  [[nodiscard]] std::int64_t count() const {
    return end_ == start_ ? 0 : (end_ - 1) / kContentChunkSize - start_ / kContentChunkSize + 1;
  }
  // The file position of the chunk's first byte.
  [[nodiscard]] std::int64_t begin(std::int64_t chunk) const {
    return chunk == 0 ? start_ : (start_ / kContentChunkSize + chunk) * kContentChunkSize;
  }
  [[nodiscard]] std::int64_t end(std::int64_t chunk) const {
    return std::min(end_, (start_ / kContentChunkSize + chunk + 1) * kContentChunkSize);
  }
  [[nodiscard]] std::size_t size(std::int64_t chunk) const {
    return static_cast<std::size_t>(end(chunk) - begin(chunk));
  }
  // Content bytes up to the end of the chunk.
  [[nodiscard]] std::int64_t doneAfter(std::int64_t chunk) const { return end(chunk) - start_; }
  [[nodiscard]] std::size_t largest() const {
    return static_cast<std::size_t>(std::min(end_ - start_, kContentChunkSize));
  }
  [[nodiscard]] std::int64_t units(std::int64_t chunk) const {
    return (end(chunk) - 1) / kCipherUnitSize - begin(chunk) / kCipherUnitSize + 1;
  }
  [[nodiscard]] std::int64_t unitBegin(std::int64_t chunk, std::int64_t unit) const {
    return std::max(begin(chunk), (begin(chunk) / kCipherUnitSize + unit) * kCipherUnitSize);
  }
  [[nodiscard]] std::int64_t unitEnd(std::int64_t chunk, std::int64_t unit) const {
    return std::min(end(chunk), (begin(chunk) / kCipherUnitSize + unit + 1) * kCipherUnitSize);
  }

 private:
  std::int64_t start_;
  std::int64_t end_;
};

// Fills chunk whole; false when the read fails or the input ends first.
bool ReadWhole(ContentStages& stages, std::span<std::uint8_t> chunk) {
  std::size_t filled = 0;
  while (filled < chunk.size()) {
    const std::optional<std::size_t> count = stages.Read(chunk.subspan(filled));
    if (!count || *count == 0) return false;
    filled += *count;
  }
  return true;
}

// The buffers of the ring: content bytes and page words, one slot per chunk
// in flight. Chunk k uses slot k mod the slot count.
struct Ring {
  std::int64_t slots;
  std::size_t slotSize;
  std::unique_ptr<std::uint8_t[]> bytes;
  std::vector<std::uint32_t> words;
};

struct CipherUnit {
  std::int64_t chunk;
  std::int64_t unit;
};

class Pipeline {
 public:
  Pipeline(ContentStages& stages, CipherDirection direction, const ContentPlace& place, Md5& digest, Ring& ring)
      : stages_(stages),
        direction_(direction),
        cipher_(place.cipher != nullptr && place.cipher->active() ? place.cipher : nullptr),
        plan_(place),
        digest_(digest),
        ring_(ring),
        units_(static_cast<std::size_t>(ring.slots)) {
    if (cipher_ != nullptr) cursor_.emplace(*cipher_);
  }

  PipelineResult Run() {
    if (plan_.count() > 1) {
      std::thread helper;
      try {
        helper = std::thread([this] { DeliverAndHelp(); });
      } catch (const std::system_error&) {
        return RunOnOneThread();
      }
      ReadDigestAndHelp();
      helper.join();
      return Result();
    }
    return RunOnOneThread();
  }

 private:
  // How far the cipher has come through one chunk's units.
  struct UnitProgress {
    std::int64_t claimed = 0;
    std::int64_t done = 0;
  };

  // Every stage in turn on the caller's thread.
  PipelineResult RunOnOneThread() {
    for (std::int64_t chunk = 0; chunk < plan_.count(); ++chunk) {
      if (!ReadChunk(chunk)) return PipelineResult::ReadFailed;
      if (direction_ == CipherDirection::Encipher) DigestChunk(chunk);
      for (std::int64_t unit = 0; unit < plan_.units(chunk); ++unit) TransformUnit({chunk, unit});
      if (direction_ == CipherDirection::Decipher) DigestChunk(chunk);
      if (!stages_.Deliver(Slot(chunk))) return PipelineResult::DeliverFailed;
    }
    return PipelineResult::Done;
  }

  // The caller's thread: the digest first (it is the one long chain the
  // whole run waits for), then reading and cipher work while it would wait.
  void ReadDigestAndHelp() {
    std::unique_lock lock(mutex_);
    while (!Failed()) {
      if (digested_ < Digestible()) {
        const std::int64_t chunk = digested_;
        lock.unlock();
        DigestChunk(chunk);
        lock.lock();
        digested_ = chunk + 1;
        AdvanceEnciphered();
      } else if (CanRead()) {
        ReadUnlocked(lock);
      } else if (const std::optional<CipherUnit> unit = ClaimUnit()) {
        TransformUnitUnlocked(lock, *unit);
      } else if (digested_ == plan_.count()) {
        return;
      } else {
        changed_.wait(lock);
        continue;
      }
      changed_.notify_all();
    }
  }

  // The helper thread: output first, in order, then reading (which keeps
  // the digest fed), then cipher work.
  void DeliverAndHelp() {
    std::unique_lock lock(mutex_);
    while (!Failed() && delivered_ < plan_.count()) {
      if (delivered_ < enciphered_) {
        const std::int64_t chunk = delivered_;
        lock.unlock();
        const bool delivered = stages_.Deliver(Slot(chunk));
        lock.lock();
        if (delivered) {
          delivered_ = chunk + 1;
        } else {
          deliverFailed_ = true;
        }
      } else if (CanRead()) {
        ReadUnlocked(lock);
      } else if (const std::optional<CipherUnit> unit = ClaimUnit()) {
        TransformUnitUnlocked(lock, *unit);
      } else {
        changed_.wait(lock);
        continue;
      }
      changed_.notify_all();
    }
  }

  // The next chunk may be read when no thread is reading and its slot is
  // free: both the digest and the output are done with the chunk before it
  // in that slot.
  [[nodiscard]] bool CanRead() const {
    return !reading_ && read_ < plan_.count() && read_ < std::min(digested_, delivered_) + ring_.slots;
  }

  // Reads the next chunk outside the lock; reading_ keeps the reads (and the
  // page words drawn with them) in order and one at a time.
  void ReadUnlocked(std::unique_lock<std::mutex>& lock) {
    const std::int64_t chunk = read_;
    reading_ = true;
    lock.unlock();
    const bool read = ReadChunk(chunk);
    lock.lock();
    reading_ = false;
    if (!read) {
      readFailed_ = true;
      return;
    }
    units_[Index(chunk)] = {};
    read_ = chunk + 1;
    AdvanceEnciphered();
  }

  [[nodiscard]] std::size_t Index(std::int64_t chunk) const { return static_cast<std::size_t>(chunk % ring_.slots); }

  [[nodiscard]] std::span<std::uint8_t> Slot(std::int64_t chunk) const {
    return {ring_.bytes.get() + Index(chunk) * ring_.slotSize, plan_.size(chunk)};
  }

  [[nodiscard]] std::span<std::uint32_t> Words(std::int64_t chunk) {
    return std::span(ring_.words).subspan(Index(chunk) * kWordsPerChunk, kWordsPerChunk);
  }

  // Reads the chunk and draws its page words; the words come from one
  // keystream in page order, so chunks are read strictly one after another.
  bool ReadChunk(std::int64_t chunk) {
    if (!ReadWhole(stages_, Slot(chunk))) return false;
    if (cursor_) {
      const std::int64_t firstPage = plan_.begin(chunk) / kPageSize;
      const std::int64_t pages = PagesTouched(plan_.begin(chunk), static_cast<std::int64_t>(plan_.size(chunk)));
      const std::span<std::uint32_t> words = Words(chunk);
      for (std::int64_t page = 0; page < pages; ++page) words[page] = cursor_->PageWord(firstPage + page);
    }
    return true;
  }

  void DigestChunk(std::int64_t chunk) {
    digest_.Update(Slot(chunk));
    stages_.Digested(plan_.doneAfter(chunk));
  }

  // A chunk may be transformed once its bytes are what the cipher takes in:
  // read (deciphering) or digested (enciphering in place).
  [[nodiscard]] std::int64_t Transformable() const {
    return direction_ == CipherDirection::Encipher ? digested_ : read_;
  }
  [[nodiscard]] std::int64_t Digestible() const {
    return direction_ == CipherDirection::Encipher ? read_ : enciphered_;
  }
  [[nodiscard]] std::int64_t UnitCount(std::int64_t chunk) const {
    return cipher_ != nullptr ? plan_.units(chunk) : 0;
  }

  // The search starts at enciphered_: every chunk before it is finished, and
  // its slot may already hold a later chunk whose progress starts again at
  // zero. At most a ring's worth of chunks lies between.
  std::optional<CipherUnit> ClaimUnit() {
    for (std::int64_t chunk = enciphered_; chunk < Transformable(); ++chunk) {
      UnitProgress& progress = units_[Index(chunk)];
      if (progress.claimed < UnitCount(chunk)) return CipherUnit{chunk, progress.claimed++};
    }
    return std::nullopt;
  }

  void TransformUnitUnlocked(std::unique_lock<std::mutex>& lock, CipherUnit unit) {
    lock.unlock();
    TransformUnit(unit);
    lock.lock();
    ++units_[Index(unit.chunk)].done;
    AdvanceEnciphered();
  }

  // Chunks finish their units in any order; enciphered_ counts the leading
  // run of finished ones.
  void AdvanceEnciphered() {
    while (enciphered_ < Transformable() && units_[Index(enciphered_)].done == UnitCount(enciphered_)) {
      ++enciphered_;
    }
  }

  void TransformUnit(CipherUnit unit) {
    if (cipher_ == nullptr) return;
    const std::int64_t end = plan_.unitEnd(unit.chunk, unit.unit);
    const std::int64_t begin = std::max<std::int64_t>(plan_.unitBegin(unit.chunk, unit.unit), cipher_->plainPrefix());
    if (begin >= end) return;
    const std::int64_t chunkBegin = plan_.begin(unit.chunk);
    const std::span<std::uint8_t> bytes =
        Slot(unit.chunk).subspan(static_cast<std::size_t>(begin - chunkBegin), static_cast<std::size_t>(end - begin));
    const std::span<const std::uint32_t> words =
        Words(unit.chunk).subspan(static_cast<std::size_t>(begin / kPageSize - chunkBegin / kPageSize));
    XorPageKeystream(cipher_->digest(), begin, words, bytes, bytes);
  }

  [[nodiscard]] bool Failed() const { return readFailed_ || deliverFailed_; }

  [[nodiscard]] PipelineResult Result() const {
    if (readFailed_) return PipelineResult::ReadFailed;
    if (deliverFailed_) return PipelineResult::DeliverFailed;
    return PipelineResult::Done;
  }

  ContentStages& stages_;
  const CipherDirection direction_;
  const PageCipher* const cipher_;
  const ChunkPlan plan_;
  Md5& digest_;
  Ring& ring_;
  std::optional<PageCursor> cursor_;  // used only by the thread that holds reading_

  std::mutex mutex_;
  std::condition_variable changed_;
  // Chunks that have passed each stage; each count only grows, in order.
  std::int64_t read_ = 0;
  std::int64_t digested_ = 0;
  std::int64_t enciphered_ = 0;
  std::int64_t delivered_ = 0;
  std::vector<UnitProgress> units_;
  bool reading_ = false;
  bool readFailed_ = false;
  bool deliverFailed_ = false;
};

}  // namespace

PipelineResult RunContentPipeline(ContentStages& stages, CipherDirection direction, const ContentPlace& place,
                                  Md5& digest) {
  const ChunkPlan plan(place);
  if (plan.count() == 0) return PipelineResult::Done;
  Ring ring;
  ring.slots = std::min(plan.count(), kContentChunksInFlight);
  ring.slotSize = plan.largest();
  ring.bytes.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(ring.slots) * ring.slotSize]);
  if (!ring.bytes) return PipelineResult::ReadFailed;
  ring.words.resize(static_cast<std::size_t>(ring.slots * kWordsPerChunk));
  Pipeline pipeline(stages, direction, place, digest, ring);
  return pipeline.Run();
}

}  // namespace zorvanel
