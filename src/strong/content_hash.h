// ContentHash: a BLAKE2b-256 hash (libsodium's crypto_generichash) of a
// content as it passes, so that an output read back before its source is
// removed can be compared with what was read from the source.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorvanel {

class ContentHash {
 public:
  ContentHash();
  void Add(std::span<const std::uint8_t> bytes);
  [[nodiscard]] std::array<std::uint8_t, 32> Final();

 private:
  alignas(64) std::array<std::uint8_t, 384> state_{};  // crypto_generichash_state
};

}  // namespace zorvanel
