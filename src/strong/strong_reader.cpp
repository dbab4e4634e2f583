/*
 * Reads a strong file through three calls that must come in order. ReadHeader fills headerBytes_
 * and header_. CheckPassword sets key_ from the header's salt and cost. ReadContent needs both:
 * key_'s stream key and the raw header bytes go to the ChunkOpener. The content then runs through
 * RunBlockFlow: file reads, block opening, and a write stage that optionally hashes before handing
 * bytes to the sink.
 */
#include "strong/strong_reader.h"

#include <sodium.h>

#include "platform/read_until_full.h"
#include "strong/block_flow.h"
#include "strong/chunk_stream.h"
#include "strong/content_hash.h"

namespace zorvanel {
namespace {

// Maps the decoder's verdict one to one; a value outside the listed enumerators falls through to
// Damaged.
StrongCheck CheckOf(HeaderCheck check) {
  switch (check) {
    case HeaderCheck::Good: return StrongCheck::Good;
    case HeaderCheck::NotStrong: return StrongCheck::NotStrong;
    case HeaderCheck::NewerVersion: return StrongCheck::NewerVersion;
    case HeaderCheck::CostRefused: return StrongCheck::CostRefused;
    case HeaderCheck::Damaged: return StrongCheck::Damaged;
  }
  return StrongCheck::Damaged;
}

}  // namespace

StrongCheck StrongReader::ReadHeader() {
  // A file shorter than the header yields a short count rather than nullopt; DecodeHeader is given
  // only the bytes actually read and judges the truncation itself. Only a failed read comes back
  // as nothing.
  const std::optional<std::size_t> count =
      ReadUntilFull(headerBytes_, [&](std::span<std::uint8_t> into) { return file_.Read(into); });
  if (!count) return StrongCheck::Damaged;
  const DecodedHeader decoded = DecodeHeader(std::span(headerBytes_.data(), *count));
  // header_ is kept even when the verdict is not Good.
  header_ = decoded.header;
  return CheckOf(decoded.check);
}

StrongCheck StrongReader::CheckPassword(std::string_view password, DerivationListener* listener) {
  // Each call replaces key_; a null result means the derivation could not get its memory.
  key_ = CachedKey(password, header_.salt, header_.cost, listener);
  if (!key_) return StrongCheck::NoMemory;
  return key_->ChecksWith(header_.keyCheck) ? StrongCheck::Good : StrongCheck::WrongPassword;
}

StrongCheck StrongReader::ReadContent(ContentSink& sink, ProgressListener* progress) {
  if (sodium_init() < 0) return StrongCheck::NoMemory;
  // Dereferences key_ unchecked, so CheckPassword must have returned Good first.
  ChunkOpener opener(key_->streamKey(), header_.streamHeader, headerBytes_);
  if (!opener.Valid()) return StrongCheck::Damaged;
  const std::optional<std::int64_t> size = file_.Size();
  // The content size is the file size minus the header, clamped at 0 for a file shorter than the
  // header; an unknown size also gives 0.
  const std::int64_t total =
      size ? std::max<std::int64_t>(*size - static_cast<std::int64_t>(kStrongHeaderBytes), 0) : 0;
  std::int64_t done = 0;
  ContentHash hash;
  if (progress != nullptr) progress->Advanced(0, total);
  FlowStages stages;
  stages.read = [&](std::span<std::uint8_t> into) { return file_.Read(into); };
  stages.transform = [&](const Block& block, std::vector<std::uint8_t>& out) {
    if (!opener.OpenBlock(block.bytes, block.last, out)) return false;
    // done counts enciphered bytes read from the file, the same measure as total. Taking the max
    // keeps the reported total from ever falling below done.
    done += static_cast<std::int64_t>(block.bytes.size());
    if (progress != nullptr) progress->Advanced(done, std::max(total, done));
    return true;
  };
  // The hash is taken on the writing thread, in the content's order, so the
  // cipher's thread does not wait for it.
  stages.write = [&](std::span<const std::uint8_t> bytes) {
    if (hashContent_) hash.Add(bytes);
    // An empty span succeeds without calling the sink.
    return bytes.empty() || sink.Accept(bytes);
  };
  stages.stopRequested = [&] { return progress != nullptr && progress->StopRequested(); };
  if (size) stages.inputBytes = total;
  switch (RunBlockFlow(kChunksPerBlock * kCipherChunkBytes, stages)) {
    case FlowResult::Done: break;
    case FlowResult::ReadFailed:
    case FlowResult::Refused:
    // Any sink refusal is reported as Damaged; the sink keeps the reason.
    case FlowResult::WriteFailed: return StrongCheck::Damaged;
    case FlowResult::Stopped: return StrongCheck::Stopped;
  }
  // The hash is only stored after a complete, authenticated run.
  if (hashContent_) contentHash_ = hash.Final();
  return StrongCheck::Good;
}

}  // namespace zorvanel
