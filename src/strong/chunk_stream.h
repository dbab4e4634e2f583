// ChunkStream: the strong format's content as libsodium's secretstream
// (XChaCha20-Poly1305) chunks: every chunk but the last holds exactly
// kStrongChunkBytes and is tagged as a message; the last holds fewer (none
// when the content is an exact multiple) and is tagged final. The header of
// the file is the additional data of the first chunk, so no header field can
// be changed without the first chunk failing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "strong/strong_layout.h"

namespace zorvanel {

// Plain bytes per block the flow moves at once, a whole number of chunks.
inline constexpr std::size_t kChunksPerBlock = 16;
inline constexpr std::size_t kCipherChunkBytes = kStrongChunkBytes + kChunkTagBytes;

class ChunkSealer {
 public:
  // Makes a fresh random stream header. REQUIRES: sodium_init done.
  explicit ChunkSealer(std::span<const std::uint8_t, 32> key);
  ~ChunkSealer();
  [[nodiscard]] const std::array<std::uint8_t, kStreamHeaderBytes>& streamHeader() const { return streamHeader_; }
  // The header bytes that are the first chunk's additional data.
  void SetHeader(std::span<const std::uint8_t> headerBytes) { header_.assign(headerBytes.begin(), headerBytes.end()); }
  // Seals a block of plain bytes into out (its old bytes are overwritten,
  // its size set); last: the input ended with it.
  void SealBlock(std::span<const std::uint8_t> plain, bool last, std::vector<std::uint8_t>& out);

 private:
  // Seals one chunk into `into`, which has room for it and its tag; the bytes written.
  std::size_t Seal(std::span<const std::uint8_t> plain, bool final, std::uint8_t* into);
  struct State;
  std::unique_ptr<State> state_;
  std::array<std::uint8_t, kStreamHeaderBytes> streamHeader_{};
  std::vector<std::uint8_t> header_;
  bool first_ = true;
};

class ChunkOpener {
 public:
  // False from Valid when the stream header is refused.
  ChunkOpener(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, kStreamHeaderBytes> streamHeader,
              std::span<const std::uint8_t> headerBytes);
  ~ChunkOpener();
  [[nodiscard]] bool Valid() const { return valid_; }
  // Opens a block of enciphered bytes (a whole number of chunks, or what is
  // left at the end when last). False when a chunk fails, a tag is out of
  // place, or the input ends without the final chunk. Out's old bytes are
  // overwritten and its size set.
  [[nodiscard]] bool OpenBlock(std::span<const std::uint8_t> sealed, bool last, std::vector<std::uint8_t>& out);

 private:
  // Opens one chunk into `into`, which has room for its plain bytes.
  [[nodiscard]] bool Open(std::span<const std::uint8_t> sealed, bool final, std::uint8_t* into);
  struct State;
  std::unique_ptr<State> state_;
  std::vector<std::uint8_t> header_;
  bool valid_ = false;
  bool first_ = true;
  bool ended_ = false;
};

}  // namespace zorvanel
