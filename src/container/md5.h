// Md5: the MD5 message digest of RFC 1321 as a caller-owned context.
// Init by construction, Update any number of times with any split, Final once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorvanel {

using Md5Digest = std::array<std::uint8_t, 16>;

class Md5 {
 public:
  Md5();
  // Feeds bytes; splitting the input differently never changes the digest.
  void Update(std::span<const std::uint8_t> bytes);
  // Pads, returns the digest. REQUIRES: called once; the context is spent afterwards.
  [[nodiscard]] Md5Digest Final();

 private:
  std::array<std::uint32_t, 4> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::uint64_t totalBytes_ = 0;
};

[[nodiscard]] Md5Digest Md5Of(std::span<const std::uint8_t> bytes);

}  // namespace zorvanel
