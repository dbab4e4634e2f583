#include "strong/key_cache.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <sodium.h>

namespace zorvanel {
namespace {

// A key and what it was derived from. The password is kept only as its
// BLAKE2b hash under a random key of this process, so the cache holds no
// copy of any password.
struct CachedEntry {
  std::array<std::uint8_t, 32> passwordTag{};
  std::array<std::uint8_t, kSaltBytes> salt{};
  StrongCost cost;
  std::shared_ptr<const DerivedKey> key;
};

class Cache {
 public:
  std::shared_ptr<const DerivedKey> Find(const CachedEntry& wanted) {
    const std::lock_guard lock(mutex_);
    for (const CachedEntry& entry : entries_) {
      if (entry.salt == wanted.salt && entry.cost == wanted.cost &&
          sodium_memcmp(entry.passwordTag.data(), wanted.passwordTag.data(), 32) == 0) {
        return entry.key;
      }
    }
    return nullptr;
  }
  void Keep(CachedEntry entry) {
    const std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::array<std::uint8_t, 32> Tag(std::string_view password) {
    std::array<std::uint8_t, 32> tag{};
    crypto_generichash(tag.data(), tag.size(), reinterpret_cast<const unsigned char*>(password.data()),
                       password.size(), tagKey_.data(), tagKey_.size());
    return tag;
  }

  Cache() { randombytes_buf(tagKey_.data(), tagKey_.size()); }

 private:
  std::mutex mutex_;
  std::vector<CachedEntry> entries_;
  std::array<std::uint8_t, 32> tagKey_{};
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// One caller derives a missing key while the others asking for a key wait
// for it: the second finds it in the cache instead of deriving it again.
std::mutex& LookupMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::shared_ptr<const DerivedKey> CachedKey(std::string_view password, std::span<const std::uint8_t, kSaltBytes> salt,
                                            const StrongCost& cost, DerivationListener* listener) {
  if (sodium_init() < 0) return nullptr;
  Cache& cache = TheCache();
  CachedEntry wanted;
  wanted.passwordTag = cache.Tag(password);
  std::copy(salt.begin(), salt.end(), wanted.salt.begin());
  wanted.cost = cost;
  if (auto found = cache.Find(wanted)) return found;
  const std::lock_guard lock(LookupMutex());
  if (auto found = cache.Find(wanted)) return found;
  if (listener != nullptr) listener->DerivationStarting(cost);
  wanted.key = DerivedKey::Derive(password, salt, cost);
  if (wanted.key) cache.Keep(wanted);
  return wanted.key;
}

}  // namespace zorvanel
