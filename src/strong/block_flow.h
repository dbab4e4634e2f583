// BlockFlow: moves a content through a transform in blocks on three threads:
// one reads ahead, the caller's thread transforms (the strong format's
// cipher, a single chain that cannot be split), one writes behind. A few
// blocks are in flight at once, so the memory stays bounded whatever the
// length, and reading and writing overlap the cipher. An input known to fit
// in one block runs on the caller's thread alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zorvanel {

// A block as read: its bytes, and whether the input ended with them.
struct Block {
  std::vector<std::uint8_t> bytes;
  bool last = false;
};

enum class FlowResult { Done, ReadFailed, WriteFailed, Refused, Stopped };

struct FlowStages {
  // Fills the span from the input; the count read (0 at its end), nothing on a failure.
  std::function<std::optional<std::size_t>(std::span<std::uint8_t>)> read;
  // Turns a block read into the bytes to write. Out may be a vector an
  // earlier block used: the transform sets its size and every byte of it;
  // false refuses the content (a chunk failed) and stops the flow.
  std::function<bool(const Block& in, std::vector<std::uint8_t>& out)> transform;
  // Writes a transformed block; false stops the flow.
  std::function<bool(std::span<const std::uint8_t>)> write;
  // Asked after each block is transformed: true stops the flow.
  std::function<bool()> stopRequested;
  // The input's length when it is known: a shorter input reads into
  // smaller blocks, so a small file takes little memory.
  std::optional<std::int64_t> inputBytes;
};

// The bytes a block takes for an input of inputBytes (unknown: a full block).
[[nodiscard]] std::size_t BlockBytesFor(std::size_t blockBytes, std::optional<std::int64_t> inputBytes);

// Blocks of blockBytes (the last one shorter, possibly empty); every block
// is transformed and written in order. Done once the last block is written.
[[nodiscard]] FlowResult RunBlockFlow(std::size_t blockBytes, const FlowStages& stages);

// Blocks in flight between two threads: enough that none waits while the
// kernel holds another up, few enough to keep memory small.
inline constexpr std::size_t kBlocksInFlight = 4;

}  // namespace zorvanel
