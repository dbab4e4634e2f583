// StrongWriter: writes a strong file: the header, then the content as
// secretstream chunks of kStrongChunkBytes, the last one tagged final. The
// content is read to its end (a file or a stream alike; there is no size
// limit), one thread enciphering while another reads and writes, with a
// bounded number of chunks in flight.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "payload/progress.h"
#include "platform/files.h"
#include "strong/derived_key.h"
#include "strong/strong_layout.h"

namespace zorvanel {

enum class StrongWriteResult { Written, SourceReadFailed, TargetWriteFailed, Stopped };

// What a file is written with: the key derived for the salt and cost stored
// in its header. Every file written with one StrongKeying shares the salt;
// each gets its own random stream header, so no two share a keystream.
struct StrongKeying {
  std::shared_ptr<const DerivedKey> key;
  std::array<std::uint8_t, kSaltBytes> salt{};
  StrongCost cost;
};

struct StrongWriteOptions {
  // Known size of the source for progress; nothing for a stream.
  std::optional<std::int64_t> sourceSize;
  // Set: receives the BLAKE2b-256 hash of every byte read from the source.
  std::array<std::uint8_t, 32>* sourceHash = nullptr;
};

// Writes from the target's current position. The caller closes the target.
[[nodiscard]] StrongWriteResult WriteStrongFile(File& source, File& target, const StrongKeying& keying,
                                                const StrongWriteOptions& options, ProgressListener* progress);

// The memory the writer or reader takes for its buffers for a content of
// this many bytes (not the key derivation's).
[[nodiscard]] std::int64_t StrongContentMemory(std::int64_t contentBytes);

}  // namespace zorvanel
