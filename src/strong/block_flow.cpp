#include "strong/block_flow.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/read_until_full.h"

namespace zorvanel {
namespace {

// A bounded queue between two threads. Closing it wakes both sides: a
// producer learns nobody takes more, a consumer that nothing more comes.
template <typename Item>
class Channel {
 public:
  bool Push(Item item) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || items_.size() < kBlocksInFlight; });
    if (closed_) return false;
    items_.push_back(std::move(item));
    changed_.notify_all();
    return true;
  }
  std::optional<Item> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !items_.empty() || closed_ || ended_; });
    if (items_.empty()) return std::nullopt;
    Item item = std::move(items_.front());
    items_.pop_front();
    changed_.notify_all();
    return item;
  }
  // No more items will come; those queued are still taken.
  void End() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }
  // Nobody takes or gives any more.
  void Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    items_.clear();
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;
  bool ended_ = false;
  bool closed_ = false;
};

// Vectors handed back once their bytes are used, so that the next block
// reuses one: a fresh vector of a block's size would be filled with zeros
// and, freed, returned to the system, only to fault in again page by page.
class SpareVectors {
 public:
  std::vector<std::uint8_t> Take() {
    const std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    std::vector<std::uint8_t> taken = std::move(spares_.back());
    spares_.pop_back();
    return taken;
  }
  void Give(std::vector<std::uint8_t> bytes) {
    const std::lock_guard lock(mutex_);
    spares_.push_back(std::move(bytes));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<std::uint8_t>> spares_;
};

// Reads as much as fits, stopping early only at the input's end.
std::optional<std::size_t> ReadFull(const FlowStages& stages, std::span<std::uint8_t> into) {
  return ReadUntilFull(into, stages.read);
}

}  // namespace

std::size_t BlockBytesFor(std::size_t blockBytes, std::optional<std::int64_t> inputBytes) {
  // One byte more than the input holds: the read that fills it short tells
  // the input's end without a second read.
  if (!inputBytes || *inputBytes < 0 || static_cast<std::uint64_t>(*inputBytes) >= blockBytes) return blockBytes;
  return static_cast<std::size_t>(*inputBytes) + 1;
}

namespace {

// The same steps one after another on the caller's thread: for an input that
// fits in one block there is nothing to overlap, and starting two threads
// for each of many small files would cost more than their content.
FlowResult RunInline(std::size_t blockBytes, const FlowStages& stages) {
  Block block;
  std::vector<std::uint8_t> out;
  for (;;) {
    block.bytes.resize(blockBytes);
    const std::optional<std::size_t> count = ReadFull(stages, block.bytes);
    if (!count) return FlowResult::ReadFailed;
    block.bytes.resize(*count);
    block.last = *count < blockBytes;
    if (!stages.transform(block, out)) return FlowResult::Refused;
    if (stages.stopRequested && stages.stopRequested()) return FlowResult::Stopped;
    if (!stages.write(out)) return FlowResult::WriteFailed;
    if (block.last) return FlowResult::Done;
  }
}

}  // namespace

FlowResult RunBlockFlow(std::size_t fullBlockBytes, const FlowStages& stages) {
  const std::size_t blockBytes = BlockBytesFor(fullBlockBytes, stages.inputBytes);
  if (blockBytes < fullBlockBytes) return RunInline(blockBytes, stages);
  Channel<Block> reads;
  Channel<std::vector<std::uint8_t>> writes;
  SpareVectors spareReads;
  SpareVectors spareWrites;
  bool readFailed = false;
  bool writeFailed = false;

  std::thread reader([&] {
    for (;;) {
      Block block;
      block.bytes = spareReads.Take();
      block.bytes.resize(blockBytes);
      const std::optional<std::size_t> count = ReadFull(stages, block.bytes);
      if (!count) {
        readFailed = true;
        break;
      }
      block.bytes.resize(*count);
      // A short block is the last; a full one is followed by another, empty
      // when the input ended right at its end.
      block.last = *count < blockBytes;
      const bool last = block.last;
      if (!reads.Push(std::move(block)) || last) break;
    }
    reads.End();
  });
  std::thread writer([&] {
    while (std::optional<std::vector<std::uint8_t>> bytes = writes.Pop()) {
      if (!stages.write(*bytes)) {
        writeFailed = true;
        writes.Close();
        break;
      }
      spareWrites.Give(std::move(*bytes));
    }
  });

  FlowResult result = FlowResult::ReadFailed;
  while (std::optional<Block> block = reads.Pop()) {
    std::vector<std::uint8_t> out = spareWrites.Take();
    if (!stages.transform(*block, out)) {
      result = FlowResult::Refused;
      break;
    }
    const bool last = block->last;
    spareReads.Give(std::move(block->bytes));
    if (stages.stopRequested && stages.stopRequested()) {
      result = FlowResult::Stopped;
      break;
    }
    if (!writes.Push(std::move(out))) break;  // the writer failed
    if (last) {
      result = FlowResult::Done;
      break;
    }
  }
  reads.Close();
  writes.End();
  reader.join();
  writer.join();
  if (writeFailed) return FlowResult::WriteFailed;
  if (result == FlowResult::ReadFailed && !readFailed) return FlowResult::ReadFailed;
  return result;
}

}  // namespace zorvanel
