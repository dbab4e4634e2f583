// The content sinks the engine's callers share: one that keeps nothing (a
// check only), one that keeps a small content in memory, so a window can
// check a file before it asks where to save it and then write it without
// reading it again, and one that hands the content on to a file.
#pragma once

#include <cstdint>
#include <span>

#include "container/encrypted_file.h"
#include "payload/payload_reader.h"
#include "platform/files.h"

namespace zorvanel {

// Digests the content as it passes and keeps none of it.
class DiscardingSink : public ContentSink {
 public:
  bool Accept(std::span<const std::uint8_t>) override { return true; }
  bool Restart() override { return true; }
};

// Keeps the content while it stays within limit bytes; a larger content is
// let go and the sink goes on discarding, so memory never exceeds the limit.
class KeepingSink : public ContentSink {
 public:
  explicit KeepingSink(std::int64_t limit) : limit_(limit) {}

  bool Accept(std::span<const std::uint8_t> bytes) override;
  bool Restart() override;

  // Whether the whole content is held (after a successful read).
  [[nodiscard]] bool kept() const { return keeping_; }
  [[nodiscard]] ByteBlock& bytes() { return bytes_; }

 private:
  const std::int64_t limit_;
  bool keeping_ = true;
  ByteBlock bytes_;
};

// Hands the plain content on to a file as it is read. Only an empty content
// restarts, and nothing was written before it.
class FileSink final : public ContentSink {
 public:
  explicit FileSink(File& file) : file_(file) {}
  bool Accept(std::span<const std::uint8_t> bytes) override {
    failed_ = !file_.Write(bytes);
    return !failed_;
  }
  bool Restart() override { return true; }
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  File& file_;
  bool failed_ = false;
};

}  // namespace zorvanel
