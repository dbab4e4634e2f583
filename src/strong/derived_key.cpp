/*
 * Derives 64 key bytes from a password, salt and cost with Argon2id into libsodium's guarded
 * memory, then exposes the first 32 as the stream key and the other 32 as the key check. A
 * process-wide mutex lets only one derivation run at a time, and a finished key is made read-only.
 */
#include "strong/derived_key.h"

#include <mutex>

#include <sodium.h>

namespace zorvanel {
namespace {

constexpr std::size_t kDerivedBytes = 64;

// Argon2id takes its memory for as long as it runs: one at a time keeps a
// process within one derivation's memory however many files ask at once.
std::mutex& DerivationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::optional<std::array<std::uint8_t, kSaltBytes>> NewSalt() {
  if (sodium_init() < 0) return std::nullopt;
  std::array<std::uint8_t, kSaltBytes> salt{};
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

DerivedKey::~DerivedKey() { sodium_free(bytes_); }  // wipes the bytes too

std::span<const std::uint8_t, 32> DerivedKey::streamKey() const { return std::span<const std::uint8_t, 32>(bytes_, 32); }

std::span<const std::uint8_t, kKeyCheckBytes> DerivedKey::keyCheck() const {
  return std::span<const std::uint8_t, kKeyCheckBytes>(bytes_ + 32, kKeyCheckBytes);
}

bool DerivedKey::ChecksWith(std::span<const std::uint8_t, kKeyCheckBytes> stored) const {
  return sodium_memcmp(bytes_ + 32, stored.data(), kKeyCheckBytes) == 0;
}

std::shared_ptr<const DerivedKey> DerivedKey::Derive(std::string_view password,
                                                     std::span<const std::uint8_t, kSaltBytes> salt,
                                                     const StrongCost& cost) {
  static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
  if (sodium_init() < 0) return nullptr;
  // The shared_ptr owns the object from here, so the destructor frees the guarded bytes on each
  // early return below.
  std::shared_ptr<DerivedKey> key(new DerivedKey());
  key->bytes_ = static_cast<std::uint8_t*>(sodium_malloc(kDerivedBytes));
  if (key->bytes_ == nullptr) return nullptr;
  // Held only around crypto_pwhash; a second caller blocks here until the first derivation
  // returns.
  const std::lock_guard lock(DerivationMutex());
  // Memory is converted to bytes in size_t, e.g. 262144 KiB gives 268435456 bytes.
  const int derived = crypto_pwhash(key->bytes_, kDerivedBytes, password.data(), password.size(), salt.data(),
                                    cost.passes, std::size_t{cost.memoryKiB} * 1024, crypto_pwhash_ALG_ARGON2ID13);
  if (derived != 0) return nullptr;
  // From here the key bytes can only be read; a write to them faults.
  sodium_mprotect_readonly(key->bytes_);
  return key;
}

}  // namespace zorvanel
