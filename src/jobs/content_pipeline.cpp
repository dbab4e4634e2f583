#include "jobs/content_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace zorvanel {
namespace {

// Chunks in flight at once: enough that neither thread waits for the other
// while one of them is held up by the kernel, few enough to keep memory small.
constexpr std::int64_t kSlotCount = 8;

// Where each chunk of the content lies.
class ChunkPlan {
 public:
  ChunkPlan(std::int64_t length, std::size_t firstChunkShortfall)
      : length_(std::max<std::int64_t>(length, 0)),
        first_(static_cast<std::int64_t>(kContentChunkSize - firstChunkShortfall % kContentChunkSize)) {}

  [[nodiscard]] std::int64_t count() const {
    if (length_ == 0) return 0;
    if (length_ <= first_) return 1;
    return 1 + (length_ - first_ + kChunk - 1) / kChunk;
  }
  [[nodiscard]] std::int64_t offset(std::int64_t chunk) const {
    return chunk == 0 ? 0 : first_ + (chunk - 1) * kChunk;
  }
  [[nodiscard]] std::size_t size(std::int64_t chunk) const {
    const std::int64_t nominal = chunk == 0 ? first_ : kChunk;
    return static_cast<std::size_t>(std::min(nominal, length_ - offset(chunk)));
  }
  [[nodiscard]] std::size_t largest() const {
    return static_cast<std::size_t>(std::min<std::int64_t>(length_, kChunk));
  }

 private:
  static constexpr auto kChunk = static_cast<std::int64_t>(kContentChunkSize);
  std::int64_t length_;
  std::int64_t first_;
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

class Pipeline {
 public:
  Pipeline(ContentStages& stages, DigestOf digestOf, ChunkPlan plan, Md5& digest, std::uint8_t* buffers,
           std::int64_t slots)
      : stages_(stages), digestOf_(digestOf), plan_(plan), digest_(digest), buffers_(buffers), slots_(slots) {}

  // The caller's thread reads and digests; a helper deciphers and delivers.
  PipelineResult RunOnTwoThreads() {
    std::thread helper;
    try {
      helper = std::thread([this] { DecipherAndDeliver(); });
    } catch (const std::system_error&) {
      return RunOnOneThread();
    }
    ReadAndDigest();
    helper.join();
    return Result();
  }

  // Every stage in turn on the caller's thread: small contents, or no thread to be had.
  PipelineResult RunOnOneThread() {
    for (std::int64_t chunk = 0; chunk < plan_.count(); ++chunk) {
      const std::span<std::uint8_t> bytes = Slot(chunk);
      if (!ReadWhole(stages_, bytes)) return PipelineResult::ReadFailed;
      if (digestOf_ == DigestOf::DecipheredBytes) stages_.Decipher(plan_.offset(chunk), bytes);
      if (!stages_.Deliver(bytes)) return PipelineResult::DeliverFailed;
      Digest(chunk);
    }
    return PipelineResult::Done;
  }

 private:
  std::span<std::uint8_t> Slot(std::int64_t chunk) const {
    return {buffers_ + (chunk % slots_) * plan_.largest(), plan_.size(chunk)};
  }

  void Digest(std::int64_t chunk) {
    digest_.Update(Slot(chunk));
    stages_.Digested(plan_.offset(chunk) + static_cast<std::int64_t>(plan_.size(chunk)));
  }

  [[nodiscard]] bool Failed() const { return readFailed_ || deliverFailed_; }

  PipelineResult Result() const {
    if (readFailed_) return PipelineResult::ReadFailed;
    if (deliverFailed_) return PipelineResult::DeliverFailed;
    return PipelineResult::Done;
  }

  // Reading comes first whenever a slot is free, so the helper never starves;
  // otherwise the oldest chunk ready for the digest is digested.
  void ReadAndDigest() {
    std::unique_lock lock(mutex_);
    while (!Failed() && digested_ < plan_.count()) {
      const std::int64_t digestible = digestOf_ == DigestOf::ReadBytes ? read_ : deciphered_;
      if (read_ < plan_.count() && read_ < std::min(digested_, delivered_) + slots_) {
        const std::int64_t chunk = read_;
        lock.unlock();
        const bool read = ReadWhole(stages_, Slot(chunk));
        lock.lock();
        if (read) {
          read_ = chunk + 1;
        } else {
          readFailed_ = true;
        }
        changed_.notify_all();
      } else if (digested_ < digestible) {
        const std::int64_t chunk = digested_;
        lock.unlock();
        Digest(chunk);
        lock.lock();
        digested_ = chunk + 1;
        changed_.notify_all();
      } else {
        changed_.wait(lock);
      }
    }
  }

  void DecipherAndDeliver() {
    for (std::int64_t chunk = 0; chunk < plan_.count(); ++chunk) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return Failed() || read_ > chunk; });
        if (Failed()) return;
      }
      const std::span<std::uint8_t> bytes = Slot(chunk);
      if (digestOf_ == DigestOf::DecipheredBytes) {
        stages_.Decipher(plan_.offset(chunk), bytes);
        std::lock_guard lock(mutex_);
        deciphered_ = chunk + 1;
        changed_.notify_all();
      }
      const bool delivered = stages_.Deliver(bytes);
      std::lock_guard lock(mutex_);
      if (!delivered) {
        deliverFailed_ = true;
        changed_.notify_all();
        return;
      }
      delivered_ = chunk + 1;
      changed_.notify_all();
    }
  }

  ContentStages& stages_;
  const DigestOf digestOf_;
  const ChunkPlan plan_;
  Md5& digest_;
  std::uint8_t* const buffers_;
  const std::int64_t slots_;

  std::mutex mutex_;
  std::condition_variable changed_;
  // Chunks that have passed each stage; every stage takes chunks in order.
  std::int64_t read_ = 0;
  std::int64_t deciphered_ = 0;
  std::int64_t digested_ = 0;
  std::int64_t delivered_ = 0;
  bool readFailed_ = false;
  bool deliverFailed_ = false;
};

}  // namespace

PipelineResult RunContentPipeline(ContentStages& stages, DigestOf digestOf, std::int64_t length,
                                  std::size_t firstChunkShortfall, Md5& digest) {
  const ChunkPlan plan(length, firstChunkShortfall);
  if (plan.count() == 0) return PipelineResult::Done;
  const std::int64_t slots = std::min(plan.count(), kSlotCount);
  const std::unique_ptr<std::uint8_t[]> buffers(
      new (std::nothrow) std::uint8_t[static_cast<std::size_t>(slots) * plan.largest()]);
  if (!buffers) return PipelineResult::ReadFailed;
  Pipeline pipeline(stages, digestOf, plan, digest, buffers.get(), slots);
  return plan.count() == 1 ? pipeline.RunOnOneThread() : pipeline.RunOnTwoThreads();
}

}  // namespace zorvanel
