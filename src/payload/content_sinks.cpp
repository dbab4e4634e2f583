#include "payload/content_sinks.h"

#include <new>

namespace zorvanel {

// Running out of memory only means the content is read again when written.
bool KeepingSink::Accept(std::span<const std::uint8_t> bytes) {
  if (!keeping_) return true;
  if (static_cast<std::int64_t>(bytes_.size() + bytes.size()) <= limit_) {
    try {
      bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  keeping_ = false;
  ByteBlock().swap(bytes_);
  return true;
}

bool KeepingSink::Restart() {
  keeping_ = true;
  bytes_.clear();
  return true;
}

}  // namespace zorvanel
