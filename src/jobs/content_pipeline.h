// ContentPipeline: moves a content of known length through a small ring of
// chunk buffers on two threads, so that reading and the MD5 digest (one
// sequential chain, the slowest part) run on the calling thread while the
// page cipher and the output run beside them on a helper thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "container/md5.h"

namespace zorvanel {

// The work done on each chunk. Every call for one stage comes in content
// order, one at a time; Read runs on the caller's thread, Decipher and
// Deliver on the helper thread (or all on the caller's thread when no helper
// can be started).
class ContentStages {
 public:
  virtual ~ContentStages() = default;
  // Fills chunk with the next bytes of the input. Returns the count read (less
  // than chunk.size() only at the end of the input), nothing on a failure.
  [[nodiscard]] virtual std::optional<std::size_t> Read(std::span<std::uint8_t> chunk) = 0;
  // Changes the chunk in place before it is digested; offset counts content
  // bytes before it. Only called when the digest is of the deciphered bytes.
  virtual void Decipher(std::int64_t offset, std::span<std::uint8_t> chunk) = 0;
  // Passes the chunk on (to a file, or nowhere). Runs while the digest reads
  // the same bytes, so it must not change them. False stops the pipeline.
  [[nodiscard]] virtual bool Deliver(std::span<const std::uint8_t> chunk) = 0;
  // Called on the caller's thread after each chunk has been digested.
  virtual void Digested(std::int64_t done) = 0;
};

enum class DigestOf {
  ReadBytes,        // encrypting: the digest is of the bytes as read
  DecipheredBytes,  // decrypting: Decipher runs first, the digest follows
};

enum class PipelineResult {
  Done,           // every byte read, digested and delivered
  ReadFailed,     // a read failed, the input ended early, or no memory for the buffers
  DeliverFailed,  // Deliver returned false
};

// Chunks are this long, except the first, which is shortened by
// firstChunkShortfall bytes so that every later chunk starts at a page
// boundary of the file when the content starts that many bytes into a page.
inline constexpr std::size_t kContentChunkSize = std::size_t{1} << 20;

// Runs the stages over length content bytes and feeds digest with them. On
// Done, digest has seen the whole content; on a failure nothing more is read,
// deciphered or delivered once the failure is seen.
[[nodiscard]] PipelineResult RunContentPipeline(ContentStages& stages, DigestOf digestOf, std::int64_t length,
                                                std::size_t firstChunkShortfall, Md5& digest);

}  // namespace zorvanel
