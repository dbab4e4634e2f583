/*
 * Wraps each file opened through Open or OpenRegular in a SlowFile that sleeps perRead before
 * every Read. Writes, seeks and the other calls forward untouched, and staged outputs from Stage
 * are not slowed.
 */
#include "support/slow_files.h"

#include <thread>

namespace zorvanel::testing {
namespace {

class SlowFile final : public ForwardingFile {
 public:
  SlowFile(std::unique_ptr<File> file, std::chrono::milliseconds perRead)
      : ForwardingFile(std::move(file)), perRead_(perRead) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::this_thread::sleep_for(perRead_);
    return inner().Read(buffer);
  }

 private:
  std::chrono::milliseconds perRead_;
};

}  // namespace

std::unique_ptr<File> SlowFiles::Slowed(std::unique_ptr<File> file) {
  // A failed open stays a null result instead of becoming a wrapper around nothing.
  if (!file) return nullptr;
  return std::make_unique<SlowFile>(std::move(file), perRead_);
}

std::unique_ptr<File> SlowFiles::Open(const std::string& path, Access access, Disposition disposition, Share share) {
  return Slowed(inner().Open(path, access, disposition, share));
}

std::unique_ptr<File> SlowFiles::OpenRegular(const std::string& path, Share share) {
  return Slowed(inner().OpenRegular(path, share));
}

}  // namespace zorvanel::testing
