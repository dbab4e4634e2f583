#include "payload/content_pipeline.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <stop_token>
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
// The payload's records, the cipher's state and the scratch of small writes.
constexpr std::int64_t kBesideTheContent = std::int64_t{64} << 10;

// The ring a content moves through: a slot per chunk, up to
// kContentChunksInFlight, each as large as the largest chunk.
struct RingShape {
  std::int64_t slots;
  std::size_t slotSize;
};

RingShape RingFor(const ChunkPlan& plan) { return {std::min(plan.count(), kContentChunksInFlight), plan.largest()}; }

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

// The work a thread can take on, one step at a time.
enum class Work {
  Digest,     // digest the next chunk (the caller's thread only: one MD5 chain)
  Deliver,    // deliver the next chunk (the helper only: output stays in order)
  Read,       // read the next chunk into a free slot (either, one at a time)
  Transform,  // encipher or decipher a unit of a chunk (either, many at once)
};

// Each thread's priorities. The digest is the one long chain the whole run
// waits for, so the caller's thread digests first and helps only while it
// would otherwise wait; the helper writes first, then reads (which keeps the
// digest fed), then helps with the cipher.
constexpr Work kDigesterPriorities[] = {Work::Digest, Work::Read, Work::Transform};
constexpr Work kDelivererPriorities[] = {Work::Deliver, Work::Read, Work::Transform};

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
    if (plan_.count() <= 1) return RunOnOneThread();
    // A jthread joins however this scope is left; should the caller's thread
    // throw, the helper is asked to stop first, so the join cannot hang.
    std::jthread helper;
    try {
      helper = std::jthread([this](std::stop_token stop) { WorkThrough(kDelivererPriorities, stop); });
    } catch (const std::system_error&) {
      return RunOnOneThread();
    }
    WorkThrough(kDigesterPriorities, std::stop_token());
    helper.join();
    return Result();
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
      if (chunk > 0 && stages_.StopRequested()) return PipelineResult::Stopped;
      if (!ReadChunk(chunk)) return PipelineResult::ReadFailed;
      if (direction_ == CipherDirection::Encipher) DigestChunk(chunk);
      for (std::int64_t unit = 0; unit < plan_.units(chunk); ++unit) TransformUnit({chunk, unit});
      if (direction_ == CipherDirection::Decipher) DigestChunk(chunk);
      if (!stages_.Deliver(Slot(chunk))) return PipelineResult::DeliverFailed;
    }
    return PipelineResult::Done;
  }

  // One thread's loop: the first work its priorities allow, else, once its
  // own stage (the first priority) has seen every chunk, it is done; else it
  // waits for the other thread to change something.
  void WorkThrough(std::span<const Work> priorities, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!Failed() && !stop.stop_requested()) {
      if (std::any_of(priorities.begin(), priorities.end(), [&](Work work) { return TryWork(work, lock); })) {
        CheckInvariants();
        changed_.notify_all();
      } else if (StageFinished(priorities.front())) {
        return;
      } else {
        const std::int64_t before = changes_;
        changed_.wait(lock, stop, [&] { return changes_ != before; });
      }
    }
    changed_.notify_all();  // a failure or a stop: the other thread must see it
  }

  // Does one step of the work if there is one to do; called and returning
  // with the lock held, which it gives up while the step runs.
  bool TryWork(Work work, std::unique_lock<std::mutex>& lock) {
    switch (work) {
      case Work::Digest: {
        if (digested_ >= Digestible()) return false;
        bool stop = false;
        RunUnlocked(lock, [&, chunk = digested_] {
          DigestChunk(chunk);
          stop = stages_.StopRequested();
        });
        stopped_ = stop;
        ++digested_;
        AdvanceTransformed();
        break;
      }
      case Work::Deliver: {
        if (delivered_ >= transformed_) return false;
        bool delivered = false;
        RunUnlocked(lock, [&, chunk = delivered_] { delivered = stages_.Deliver(Slot(chunk)); });
        if (delivered) {
          ++delivered_;
        } else {
          deliverFailed_ = true;
        }
        break;
      }
      case Work::Read: {
        if (!CanRead()) return false;
        // reading_ keeps the reads (and the page words drawn with them) in
        // order and one at a time.
        reading_ = true;
        bool read = false;
        RunUnlocked(lock, [&, chunk = read_] { read = ReadChunk(chunk); });
        reading_ = false;
        if (!read) {
          readFailed_ = true;
          break;
        }
        units_[Index(read_)] = {};
        ++read_;
        AdvanceTransformed();
        break;
      }
      case Work::Transform: {
        const std::optional<CipherUnit> unit = ClaimUnit();
        if (!unit) return false;
        RunUnlocked(lock, [&] { TransformUnit(*unit); });
        ++units_[Index(unit->chunk)].done;
        AdvanceTransformed();
        break;
      }
    }
    ++changes_;
    return true;
  }

  template <typename Step>
  static void RunUnlocked(std::unique_lock<std::mutex>& lock, Step step) {
    lock.unlock();
    step();
    lock.lock();
  }

  [[nodiscard]] bool StageFinished(Work stage) const {
    return (stage == Work::Digest ? digested_ : delivered_) == plan_.count();
  }

  // The next chunk may be read when no thread is reading and its slot is
  // free: both the digest and the output are done with the chunk before it
  // in that slot.
  [[nodiscard]] bool CanRead() const {
    return !reading_ && read_ < plan_.count() && read_ < std::min(digested_, delivered_) + ring_.slots;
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
  // A chunk may be digested once its bytes are plain: read (enciphering) or
  // transformed (deciphering).
  [[nodiscard]] std::int64_t Digestible() const {
    return direction_ == CipherDirection::Encipher ? read_ : transformed_;
  }
  [[nodiscard]] std::int64_t UnitCount(std::int64_t chunk) const {
    return cipher_ != nullptr ? plan_.units(chunk) : 0;
  }

  // The search starts at transformed_: every chunk before it is finished, and
  // its slot may already hold a later chunk whose progress starts again at
  // zero. At most a ring's worth of chunks lies between.
  std::optional<CipherUnit> ClaimUnit() {
    for (std::int64_t chunk = transformed_; chunk < Transformable(); ++chunk) {
      UnitProgress& progress = units_[Index(chunk)];
      if (progress.claimed < UnitCount(chunk)) return CipherUnit{chunk, progress.claimed++};
    }
    return std::nullopt;
  }

  // Chunks finish their units in any order; transformed_ counts the leading
  // run of finished ones.
  void AdvanceTransformed() {
    while (transformed_ < Transformable() && units_[Index(transformed_)].done == UnitCount(transformed_)) {
      ++transformed_;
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

  // The invariants below, checked after every step in debug builds.
  void CheckInvariants() const {
    assert(0 <= delivered_ && delivered_ <= transformed_);
    assert(transformed_ <= Transformable() && Transformable() <= read_);
    assert(digested_ <= Digestible() && Digestible() <= read_);
    assert(read_ <= plan_.count());
    assert(read_ <= std::min(digested_, delivered_) + ring_.slots);
    for (std::int64_t chunk = transformed_; chunk < Transformable(); ++chunk) {
      const UnitProgress& progress = units_[Index(chunk)];
      assert(progress.done <= progress.claimed && progress.claimed <= UnitCount(chunk));
      (void)progress;
    }
  }

  [[nodiscard]] bool Failed() const { return readFailed_ || deliverFailed_ || stopped_; }

  [[nodiscard]] PipelineResult Result() const {
    if (stopped_) return PipelineResult::Stopped;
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
  std::condition_variable_any changed_;
  std::int64_t changes_ = 0;  // steps taken so far; a waiting thread wakes when it moves

  // Chunks that have passed each stage, counted from the first; each count
  // only grows, and every chunk below a count has passed that stage. Under
  // mutex_, always:
  //   delivered_ <= transformed_ <= Transformable() <= read_
  //   digested_ <= Digestible() <= read_ <= chunk count
  //   read_ <= min(digested_, delivered_) + ring slots   (a slot is reused
  //     only when the digest and the output are done with its last chunk)
  // where Transformable() is digested_ when enciphering (the digest is of the
  // plain bytes, so the cipher comes after it) and read_ when deciphering,
  // and Digestible() is read_ when enciphering and transformed_ when
  // deciphering. For each chunk from transformed_ up to Transformable(),
  // units_ of its slot hold done <= claimed <= its unit count.
  std::int64_t read_ = 0;         // read into their slot, page words drawn
  std::int64_t digested_ = 0;     // added to the MD5 digest
  std::int64_t transformed_ = 0;  // enciphered or deciphered whole
  std::int64_t delivered_ = 0;    // passed to Deliver
  std::vector<UnitProgress> units_;
  bool reading_ = false;
  bool readFailed_ = false;
  bool deliverFailed_ = false;
  bool stopped_ = false;  // the stages asked to stop
};

}  // namespace

PipelineResult RunContentPipeline(ContentStages& stages, CipherDirection direction, const ContentPlace& place,
                                  Md5& digest) {
  const ChunkPlan plan(place);
  if (plan.count() == 0) return PipelineResult::Done;
  Ring ring;
  const RingShape shape = RingFor(plan);
  ring.slots = shape.slots;
  ring.slotSize = shape.slotSize;
  ring.bytes.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(ring.slots) * ring.slotSize]);
  if (!ring.bytes) return PipelineResult::ReadFailed;
  ring.words.resize(static_cast<std::size_t>(ring.slots * kWordsPerChunk));
  Pipeline pipeline(stages, direction, place, digest, ring);
  return pipeline.Run();
}

std::int64_t ContentMemory(std::int64_t contentBytes) {
  // Chunks end on chunk boundaries of the file, so a content touches the most
  // chunks when it starts one byte before such a boundary.
  const ChunkPlan plan(ContentPlace{.cipher = nullptr, .position = kContentChunkSize - 1, .length = contentBytes});
  const RingShape shape = RingFor(plan);
  const std::int64_t wordBytes = kWordsPerChunk * std::int64_t{sizeof(std::uint32_t)};
  const std::int64_t slotBytes = static_cast<std::int64_t>(shape.slotSize) + wordBytes;
  return shape.slots * slotBytes + kBesideTheContent;
}

}  // namespace zorvanel
