// StrongLayout: the byte layout of a file in the strong format, the fields of
// its header and the limits a reader holds a file to before any work. Every
// multi-byte number is little-endian. docs/FORMAT.md describes the same bytes
// for anyone writing a reader of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorvanel {

// The first 8 bytes of every strong file. The first byte is 0xC1, which
// starts no UTF-8 character and no byte order mark, so no plain text begins
// like this; and it differs from the compatible file's 31 43 32 01.
inline constexpr std::array<std::uint8_t, 8> kStrongMarker = {0xC1, 'Z', 'V', 'N', 0x0D, 0x0A, 0x1A, 0x0A};

inline constexpr std::uint8_t kStrongVersion = 1;
// Argon2id version 1.3, parallelism 1 (libsodium's crypto_pwhash).
inline constexpr std::uint8_t kKdfArgon2id13 = 1;

inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kKeyCheckBytes = 32;
inline constexpr std::size_t kStreamHeaderBytes = 24;
inline constexpr std::size_t kStrongHeaderBytes =
    kStrongMarker.size() + 1 + 1 + 4 + 4 + kSaltBytes + kKeyCheckBytes + kStreamHeaderBytes;  // 90

// The plain bytes of every chunk but the last; each chunk on disk carries
// kChunkTagBytes more (its 1 tag byte and 16 authentication bytes).
inline constexpr std::size_t kStrongChunkBytes = 64 * 1024;
inline constexpr std::size_t kChunkTagBytes = 17;

// The cost of a key derivation: Argon2id passes and memory.
struct StrongCost {
  std::uint32_t passes = 3;
  std::uint32_t memoryKiB = 256 * 1024;  // 256 MiB

  friend bool operator==(const StrongCost&, const StrongCost&) = default;
};

// The most a file may ask of a reader; more is refused before any work.
inline constexpr std::uint32_t kMaxPasses = 16;
inline constexpr std::uint32_t kMaxMemoryKiB = 1024 * 1024;  // 1 GiB

struct StrongHeader {
  std::uint8_t version = kStrongVersion;
  std::uint8_t kdf = kKdfArgon2id13;
  StrongCost cost;
  std::array<std::uint8_t, kSaltBytes> salt{};
  std::array<std::uint8_t, kKeyCheckBytes> keyCheck{};
  std::array<std::uint8_t, kStreamHeaderBytes> streamHeader{};
};

// The header as it is stored (and authenticated as the first chunk's additional data).
[[nodiscard]] std::array<std::uint8_t, kStrongHeaderBytes> EncodeHeader(const StrongHeader& header);

// Whether the bytes start with the strong marker (fewer than 8 bytes never do).
[[nodiscard]] bool HasStrongMarker(std::span<const std::uint8_t> start);

// What the header's fields say before any key is derived.
enum class HeaderCheck {
  Good,
  NotStrong,     // too short for the marker, or another marker
  NewerVersion,  // a version or a key derivation this build does not know
  CostRefused,   // passes or memory outside what a reader takes
  Damaged,       // the marker is there but the header is cut short, or its version is 0
};

struct DecodedHeader {
  HeaderCheck check = HeaderCheck::NotStrong;
  StrongHeader header;  // meaningful when Good
};

// Reads the header from the file's first bytes (up to kStrongHeaderBytes).
[[nodiscard]] DecodedHeader DecodeHeader(std::span<const std::uint8_t> bytes);

// Whether a cost is one a reader takes: at least libsodium's minimum, at
// most kMaxPasses and kMaxMemoryKiB.
[[nodiscard]] bool CostAccepted(const StrongCost& cost);

}  // namespace zorvanel
