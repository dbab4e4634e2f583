/*
 * Hashes a content in pieces into 32 bytes with libsodium's generic hash: the constructor starts
 * the state, Add feeds each piece in order, and Final ends it.
 */
#include "strong/content_hash.h"

#include <sodium.h>

namespace zorvanel {
namespace {

// Views the object's aligned byte array as libsodium's state; the static_assert keeps the array
// big enough for it.
crypto_generichash_state* StateOf(std::array<std::uint8_t, 384>& bytes) {
  static_assert(sizeof(crypto_generichash_state) <= 384);
  return reinterpret_cast<crypto_generichash_state*>(bytes.data());
}

}  // namespace

ContentHash::ContentHash() {
  if (sodium_init() < 0) return;
  crypto_generichash_init(StateOf(state_), nullptr, 0, 32);
}

void ContentHash::Add(std::span<const std::uint8_t> bytes) {
  crypto_generichash_update(StateOf(state_), bytes.data(), bytes.size());
}

std::array<std::uint8_t, 32> ContentHash::Final() {
  std::array<std::uint8_t, 32> hash{};
  crypto_generichash_final(StateOf(state_), hash.data(), hash.size());
  return hash;
}

}  // namespace zorvanel
