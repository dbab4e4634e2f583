#include "strong/chunk_stream.h"

#include <sodium.h>

namespace zorvanel {
namespace {

static_assert(kStreamHeaderBytes == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(kChunkTagBytes == crypto_secretstream_xchacha20poly1305_ABYTES);

}  // namespace

struct ChunkSealer::State {
  crypto_secretstream_xchacha20poly1305_state stream;
};

struct ChunkOpener::State {
  crypto_secretstream_xchacha20poly1305_state stream;
};

ChunkSealer::ChunkSealer(std::span<const std::uint8_t, 32> key) : state_(std::make_unique<State>()) {
  crypto_secretstream_xchacha20poly1305_init_push(&state_->stream, streamHeader_.data(), key.data());
}

ChunkSealer::~ChunkSealer() { sodium_memzero(state_.get(), sizeof(State)); }

std::size_t ChunkSealer::Seal(std::span<const std::uint8_t> plain, bool final, std::uint8_t* into) {
  const unsigned char tag =
      final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
  crypto_secretstream_xchacha20poly1305_push(&state_->stream, into, nullptr, plain.data(), plain.size(),
                                             first_ ? header_.data() : nullptr, first_ ? header_.size() : 0, tag);
  first_ = false;
  return plain.size() + kChunkTagBytes;
}

void ChunkSealer::SealBlock(std::span<const std::uint8_t> plain, bool last, std::vector<std::uint8_t>& out) {
  // Sized once: a vector handed back from an earlier block of the same size
  // is neither filled with zeros nor grown again.
  const std::size_t chunks = plain.size() / kStrongChunkBytes + (last ? 1 : 0);
  out.resize(plain.size() + chunks * kChunkTagBytes);
  std::size_t at = 0;
  while (plain.size() >= kStrongChunkBytes) {
    at += Seal(plain.first(kStrongChunkBytes), false, out.data() + at);
    plain = plain.subspan(kStrongChunkBytes);
  }
  // Only the last chunk is shorter, and it is always there: a full chunk is
  // never final.
  if (last) at += Seal(plain, true, out.data() + at);
  out.resize(at);
}

ChunkOpener::ChunkOpener(std::span<const std::uint8_t, 32> key,
                         std::span<const std::uint8_t, kStreamHeaderBytes> streamHeader,
                         std::span<const std::uint8_t> headerBytes)
    : state_(std::make_unique<State>()), header_(headerBytes.begin(), headerBytes.end()) {
  valid_ = crypto_secretstream_xchacha20poly1305_init_pull(&state_->stream, streamHeader.data(), key.data()) == 0;
}

ChunkOpener::~ChunkOpener() { sodium_memzero(state_.get(), sizeof(State)); }

bool ChunkOpener::Open(std::span<const std::uint8_t> sealed, bool final, std::uint8_t* into) {
  if (ended_ || sealed.size() < kChunkTagBytes) return false;
  unsigned char tag = 0;
  const int opened =
      crypto_secretstream_xchacha20poly1305_pull(&state_->stream, into, nullptr, &tag, sealed.data(), sealed.size(),
                                                 first_ ? header_.data() : nullptr, first_ ? header_.size() : 0);
  first_ = false;
  if (opened != 0) return false;
  const unsigned char expected =
      final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
  ended_ = final;
  return tag == expected;
}

bool ChunkOpener::OpenBlock(std::span<const std::uint8_t> sealed, bool last, std::vector<std::uint8_t>& out) {
  // Sized once, as in SealBlock; the plain bytes are fewer than the sealed ones.
  out.resize(sealed.size());
  std::size_t at = 0;
  while (sealed.size() >= kCipherChunkBytes) {
    if (!Open(sealed.first(kCipherChunkBytes), false, out.data() + at)) return false;
    at += kStrongChunkBytes;
    sealed = sealed.subspan(kCipherChunkBytes);
  }
  if (last) {
    // What is left at the end is the final chunk, shorter than a full one;
    // nothing left means the final chunk is missing.
    if (sealed.empty() || !Open(sealed, true, out.data() + at)) return false;
    at += sealed.size() - kChunkTagBytes;
  } else if (!sealed.empty()) {
    return false;
  }
  out.resize(at);
  return true;
}

}  // namespace zorvanel
