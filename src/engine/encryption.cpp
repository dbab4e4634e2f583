#include "engine/encryption.h"

#include "platform/mutex.h"
#include "strong/strong_cost.h"

namespace zorvanel {

// What every copy of one strong Encryption shares: its salt and cost, and the
// key once the first file asked for it.
struct Encryption::Shared {
  std::array<std::uint8_t, kSaltBytes> salt{};
  bool saltMade = false;
  StrongCost cost;
  Mutex mutex;
  std::shared_ptr<const DerivedKey> key GUARDED_BY(mutex);
};

Encryption Encryption::Compatible(std::string_view bytes) { return Encryption(FileFormat::Compatible, bytes, nullptr); }

Encryption Encryption::Strong(std::string_view utf8) { return Strong(utf8, WritingCost()); }

Encryption Encryption::Strong(std::string_view utf8, const StrongCost& cost) {
  auto shared = std::make_shared<Shared>();
  // Without a salt there is no key either: Keying then gives nothing, and
  // nothing is written.
  const std::optional<std::array<std::uint8_t, kSaltBytes>> salt = NewSalt();
  shared->saltMade = salt.has_value();
  if (salt) shared->salt = *salt;
  shared->cost = cost;
  return Encryption(FileFormat::Strong, utf8, std::move(shared));
}

std::optional<StrongKeying> Encryption::Keying(DerivationListener* listener) const {
  if (!shared_ || !shared_->saltMade) return std::nullopt;
  const MutexLock lock(shared_->mutex);
  if (!shared_->key) shared_->key = CachedKey(password_, shared_->salt, shared_->cost, listener);
  if (!shared_->key) return std::nullopt;
  return StrongKeying{shared_->key, shared_->salt, shared_->cost};
}

}  // namespace zorvanel
