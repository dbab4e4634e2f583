/*
 * Encodes and decodes the strong header at fixed offsets: marker, version byte, KDF byte, passes
 * and memory as 32-bit little-endian numbers, then salt, key check and stream header. EncodeHeader
 * writes every field. DecodeHeader reads them in the same order and stops at the first field that
 * is missing or refused, and its HeaderCheck says why.
 */
#include "strong/strong_layout.h"

#include <algorithm>

#include <sodium.h>

#include "container/little_endian.h"

namespace zorvanel {
namespace {

// Where each field starts.
constexpr std::size_t kVersionAt = kStrongMarker.size();
constexpr std::size_t kKdfAt = kVersionAt + 1;
constexpr std::size_t kPassesAt = kKdfAt + 1;
constexpr std::size_t kMemoryAt = kPassesAt + 4;
constexpr std::size_t kSaltAt = kMemoryAt + 4;
constexpr std::size_t kKeyCheckAt = kSaltAt + kSaltBytes;
// With the 8-byte marker: version at 8, kdf at 9, passes at 10, memory at 14, salt at 18, key
// check at 34, stream header at 66, ending at 90.
constexpr std::size_t kStreamHeaderAt = kKeyCheckAt + kKeyCheckBytes;
static_assert(kStreamHeaderAt + kStreamHeaderBytes == kStrongHeaderBytes);

template <std::size_t N>
void CopyOut(std::span<const std::uint8_t> bytes, std::size_t at, std::array<std::uint8_t, N>& field) {
  // Does no bounds check; DecodeHeader calls it only after seeing all 90 bytes.
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, field.begin());
}

template <std::size_t N>
void CopyIn(const std::array<std::uint8_t, N>& field, std::array<std::uint8_t, kStrongHeaderBytes>& bytes,
            std::size_t at) {
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::array<std::uint8_t, kStrongHeaderBytes> EncodeHeader(const StrongHeader& header) {
  std::array<std::uint8_t, kStrongHeaderBytes> bytes{};
  std::copy(kStrongMarker.begin(), kStrongMarker.end(), bytes.begin());
  bytes[kVersionAt] = header.version;
  bytes[kKdfAt] = header.kdf;
  EncodeFixed32(&bytes[kPassesAt], header.cost.passes);
  EncodeFixed32(&bytes[kMemoryAt], header.cost.memoryKiB);
  CopyIn(header.salt, bytes, kSaltAt);
  CopyIn(header.keyCheck, bytes, kKeyCheckAt);
  CopyIn(header.streamHeader, bytes, kStreamHeaderAt);
  return bytes;
}

bool HasStrongMarker(std::span<const std::uint8_t> start) {
  return start.size() >= kStrongMarker.size() && std::equal(kStrongMarker.begin(), kStrongMarker.end(), start.begin());
}

bool CostAccepted(const StrongCost& cost) {
  // Memory is compared in bytes against libsodium's minimum and in KiB against kMaxMemoryKiB; the
  // 64-bit product cannot wrap.
  const std::uint64_t memoryBytes = std::uint64_t{cost.memoryKiB} * 1024;
  return cost.passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN && cost.passes <= kMaxPasses &&
         memoryBytes >= crypto_pwhash_argon2id_MEMLIMIT_MIN && cost.memoryKiB <= kMaxMemoryKiB;
}

// Each field is judged as soon as it is there, so a file of a newer version
// is told as such however its later fields look.
DecodedHeader DecodeHeader(std::span<const std::uint8_t> bytes) {
  DecodedHeader decoded;
  if (!HasStrongMarker(bytes)) return decoded;
  decoded.check = HeaderCheck::Damaged;
  // A marker with nothing after it (8 bytes) is Damaged, not NotStrong.
  if (bytes.size() <= kVersionAt) return decoded;
  decoded.header.version = bytes[kVersionAt];
  if (decoded.header.version == 0) return decoded;
  if (decoded.header.version > kStrongVersion) return {HeaderCheck::NewerVersion, decoded.header};
  if (bytes.size() <= kKdfAt) return decoded;
  decoded.header.kdf = bytes[kKdfAt];
  if (decoded.header.kdf != kKdfArgon2id13) return {HeaderCheck::NewerVersion, decoded.header};
  // Passes and memory need bytes up to offset 18; the salt and later fields wait for all 90.
  if (bytes.size() < kSaltAt) return decoded;
  decoded.header.cost = {DecodeFixed32(&bytes[kPassesAt]), DecodeFixed32(&bytes[kMemoryAt])};
  // Cost is judged before the full header is required, so an 18-byte prefix asking 17 passes
  // already gives CostRefused.
  if (!CostAccepted(decoded.header.cost)) return {HeaderCheck::CostRefused, decoded.header};
  if (bytes.size() < kStrongHeaderBytes) return decoded;
  CopyOut(bytes, kSaltAt, decoded.header.salt);
  CopyOut(bytes, kKeyCheckAt, decoded.header.keyCheck);
  CopyOut(bytes, kStreamHeaderAt, decoded.header.streamHeader);
  decoded.check = HeaderCheck::Good;
  return decoded;
}

}  // namespace zorvanel
