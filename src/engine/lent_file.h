// LentFile: another object's open file, lent for a while to one that wants to
// own a File (an encrypted file put over it): closing it closes nothing, so
// the lender keeps the file open as long as it needs it.
#pragma once

#include "platform/files.h"

namespace zorvanel {

class LentFile final : public File {
 public:
  explicit LentFile(File& file) : file_(file) {}
  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override { return file_.Read(buffer); }
  bool Write(std::span<const std::uint8_t> bytes) override { return file_.Write(bytes); }
  bool Seek(std::int64_t offset, Origin origin) override { return file_.Seek(offset, origin); }
  std::optional<std::int64_t> Position() const override { return file_.Position(); }
  std::optional<std::int64_t> Size() override { return file_.Size(); }
  bool Close() override { return true; }
  std::optional<std::intptr_t> NativeHandle() const override { return file_.NativeHandle(); }

 private:
  File& file_;
};

}  // namespace zorvanel
