// KeyCache: the keys derived in this process, by password, salt and cost, so
// that every pass over a file (a check before a save dialog, the write, the
// read-back before a source is removed) and every file of a run sharing one
// salt costs one derivation. The cache lives as long as the process; the keys
// sit in guarded memory and are wiped at exit.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "strong/derived_key.h"
#include "strong/strong_layout.h"

namespace zorvanel {

// Told before a derivation that is not in the cache starts (it may take
// seconds); never for a key found there.
class DerivationListener {
 public:
  virtual ~DerivationListener() = default;
  virtual void DerivationStarting(const StrongCost& cost) = 0;
};

// The key for the three, from the cache or derived now (one derivation at a
// time per process). Nothing when it cannot be derived (no memory).
[[nodiscard]] std::shared_ptr<const DerivedKey> CachedKey(std::string_view password,
                                                          std::span<const std::uint8_t, kSaltBytes> salt,
                                                          const StrongCost& cost, DerivationListener* listener);

}  // namespace zorvanel
