/*
 * Writes a strong file: builds and encodes the header from the keying, gives the encoded bytes to
 * the sealer, and writes them first. It then streams the source through RunBlockFlow, which reads
 * and optionally hashes the source, seals each block and writes it. StrongContentMemory estimates
 * the buffer memory the block flow needs for a given content size.
 */
#include "strong/strong_writer.h"

#include <sodium.h>

#include "strong/block_flow.h"
#include "strong/chunk_stream.h"
#include "strong/content_hash.h"

namespace zorvanel {

StrongWriteResult WriteStrongFile(File& source, File& target, const StrongKeying& keying,
                                  const StrongWriteOptions& options, ProgressListener* progress) {
  // The sealer comes first because the header's stream header is taken from it.
  ChunkSealer sealer(keying.key->streamKey());
  StrongHeader header;
  header.cost = keying.cost;
  header.salt = keying.salt;
  std::copy(keying.key->keyCheck().begin(), keying.key->keyCheck().end(), header.keyCheck.begin());
  header.streamHeader = sealer.streamHeader();
  const std::array<std::uint8_t, kStrongHeaderBytes> headerBytes = EncodeHeader(header);
  // This must happen before any block is sealed. The reader passes the same encoded bytes to its
  // opener, so the header must be the exact bytes written.
  sealer.SetHeader(headerBytes);
  if (!target.Write(headerBytes)) return StrongWriteResult::TargetWriteFailed;

  // With no known size, total is 0 and progress reports done as its own total.
  const std::int64_t total = options.sourceSize.value_or(0);
  std::int64_t done = 0;
  ContentHash hash;
  if (progress != nullptr) progress->Advanced(0, total);
  FlowStages stages;
  // The hash is taken on the reading thread, in the content's order, so the
  // cipher's thread does not wait for it.
  stages.read = [&](std::span<std::uint8_t> into) {
    const std::optional<std::size_t> count = source.Read(into);
    // Only the bytes actually read are hashed, and nothing is hashed on a failed read.
    if (count && options.sourceHash != nullptr) hash.Add(into.first(*count));
    return count;
  };
  stages.transform = [&](const Block& block, std::vector<std::uint8_t>& out) {
    // Sealing always reports success, so Refused can come only from the flow itself.
    sealer.SealBlock(block.bytes, block.last, out);
    done += static_cast<std::int64_t>(block.bytes.size());
    if (progress != nullptr) progress->Advanced(done, std::max(total, done));
    return true;
  };
  stages.write = [&](std::span<const std::uint8_t> bytes) { return target.Write(bytes); };
  stages.stopRequested = [&] { return progress != nullptr && progress->StopRequested(); };
  stages.inputBytes = options.sourceSize;
  switch (RunBlockFlow(kChunksPerBlock * kStrongChunkBytes, stages)) {
    case FlowResult::Done: break;
    case FlowResult::ReadFailed: return StrongWriteResult::SourceReadFailed;
    case FlowResult::Refused:
    case FlowResult::WriteFailed: return StrongWriteResult::TargetWriteFailed;
    case FlowResult::Stopped: return StrongWriteResult::Stopped;
  }
  // Written only after the whole flow finished, so a failed or stopped run leaves the caller's
  // array untouched.
  if (options.sourceHash != nullptr) *options.sourceHash = hash.Final();
  return StrongWriteResult::Written;
}

std::int64_t StrongContentMemory(std::int64_t contentBytes) {
  // Blocks queued on both sides and in the hands of each of the three threads.
  const std::size_t plain = BlockBytesFor(kChunksPerBlock * kStrongChunkBytes, contentBytes);
  // Adds one tag per full plaintext chunk plus one more. For example, a block of exactly 3 chunks
  // is counted with 4 tags.
  const std::int64_t block = static_cast<std::int64_t>(plain + (plain / kStrongChunkBytes + 1) * kChunkTagBytes);
  return block * static_cast<std::int64_t>(2 * kBlocksInFlight + 4);
}

}  // namespace zorvanel
