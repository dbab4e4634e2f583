// DerivedKey: the 64 bytes Argon2id makes from a password, a salt and a cost:
// bytes 0-31 key the stream, bytes 32-63 are the key check stored in the
// header. Held in libsodium's guarded memory and wiped when the last user
// lets go.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "strong/strong_layout.h"

namespace zorvanel {

// A fresh salt from the system's random source; nothing when libsodium cannot start.
[[nodiscard]] std::optional<std::array<std::uint8_t, kSaltBytes>> NewSalt();

class DerivedKey {
 public:
  ~DerivedKey();
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;

  [[nodiscard]] std::span<const std::uint8_t, 32> streamKey() const;
  [[nodiscard]] std::span<const std::uint8_t, kKeyCheckBytes> keyCheck() const;
  // Compares in constant time.
  [[nodiscard]] bool ChecksWith(std::span<const std::uint8_t, kKeyCheckBytes> stored) const;

  // Nothing when libsodium cannot start or the memory cannot be had.
  // One derivation runs at a time in a process; a second caller waits.
  // REQUIRES: CostAccepted(cost).
  [[nodiscard]] static std::shared_ptr<const DerivedKey> Derive(std::string_view password,
                                                                std::span<const std::uint8_t, kSaltBytes> salt,
                                                                const StrongCost& cost);

 private:
  DerivedKey() = default;
  std::uint8_t* bytes_ = nullptr;  // 64 bytes of sodium_malloc'd memory
};

}  // namespace zorvanel
