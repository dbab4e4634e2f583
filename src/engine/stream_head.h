// StreamHead: an encrypted file coming in on a stream (standard input), read
// once from its start and never held whole. Its first bytes, the fields
// before the content, are kept as they pass, so that they can be read again:
// the marker is looked at before the password is asked for, and the fields
// are read once more with it. Past those bytes it is the stream itself: a
// position that only moves forward, and a size known once the stream ended.
#pragma once

#include <cstdint>
#include <vector>

#include "payload/payload_layout.h"
#include "platform/files.h"

namespace zorvanel {

class StreamHead final : public File {
 public:
  explicit StreamHead(File& stream) : stream_(stream) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override;
  bool Write(std::span<const std::uint8_t>) override { return false; }
  // Back to any position within the kept bytes, as long as nothing past them
  // was read; otherwise only to where it stands.
  bool Seek(std::int64_t offset, Origin origin) override;
  std::optional<std::int64_t> Position() const override { return position_; }
  // Known once the stream has ended.
  std::optional<std::int64_t> Size() override;
  bool Close() override { return true; }

 private:
  File& stream_;
  std::vector<std::uint8_t> head_;  // the first bytes of the stream, up to kContentPosition
  std::int64_t consumed_ = 0;       // bytes taken from the stream
  std::int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace zorvanel
