/*
 * Replays a forward-only stream's start: Read serves head_ while position_ lies inside it, else
 * pulls from the stream and copies pulled bytes into head_ up to kContentPosition. Seek rewinds
 * into head_ only while nothing past it was consumed, so the leading fields can be read twice.
 */
#include "engine/stream_head.h"

#include <algorithm>

namespace zorvanel {

std::optional<std::size_t> StreamHead::Read(std::span<std::uint8_t> buffer) {
  const auto kept = static_cast<std::int64_t>(head_.size());
  if (position_ < kept) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kept - position_, buffer.size()));
    std::copy_n(head_.begin() + position_, count, buffer.begin());
    position_ += static_cast<std::int64_t>(count);
    return count;
  }
  if (position_ != consumed_) return std::nullopt;  // a Seek would have refused this
  const std::optional<std::size_t> count = stream_.Read(buffer);
  if (!count) return std::nullopt;
  if (*count == 0) ended_ = true;
  // Bytes are kept only while head_ holds every consumed byte, so it stays the stream's exact
  // prefix.
  if (consumed_ == kept && kept < kContentPosition) {
    const auto keep = static_cast<std::size_t>(std::min<std::int64_t>(kContentPosition - kept, *count));
    head_.insert(head_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(keep));
  }
  consumed_ += static_cast<std::int64_t>(*count);
  position_ = consumed_;
  return count;
}

bool StreamHead::Seek(std::int64_t offset, Origin origin) {
  std::int64_t wanted = offset;
  if (origin == Origin::Current) wanted += position_;
  if (origin == Origin::End) {
    if (!ended_) return false;
    wanted += consumed_;
  }
  if (wanted == position_) return true;
  // Once a byte past the kept ones was read there is nothing to replay, so any move is refused.
  if (wanted < 0 || consumed_ != static_cast<std::int64_t>(head_.size()) || wanted > consumed_) return false;
  position_ = wanted;
  return true;
}

std::optional<std::int64_t> StreamHead::Size() {
  if (!ended_) return std::nullopt;
  return consumed_;
}

}  // namespace zorvanel
