#include "support/slow_files.h"

#include <thread>

namespace zorvanel::testing {
namespace {

class SlowFile final : public File {
 public:
  SlowFile(std::unique_ptr<File> file, std::chrono::milliseconds perRead) : file_(std::move(file)), perRead_(perRead) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::this_thread::sleep_for(perRead_);
    return file_->Read(buffer);
  }
  bool Write(std::span<const std::uint8_t> bytes) override { return file_->Write(bytes); }
  bool Seek(std::int64_t offset, Origin origin) override { return file_->Seek(offset, origin); }
  std::optional<std::int64_t> Position() const override { return file_->Position(); }
  std::optional<std::int64_t> Size() override { return file_->Size(); }
  bool Close() override { return file_->Close(); }

 private:
  std::unique_ptr<File> file_;
  std::chrono::milliseconds perRead_;
};

}  // namespace

std::unique_ptr<File> SlowFiles::Slowed(std::unique_ptr<File> file) {
  if (!file) return nullptr;
  return std::make_unique<SlowFile>(std::move(file), perRead_);
}

std::unique_ptr<File> SlowFiles::Open(const std::string& path, Access access, Disposition disposition, Share share) {
  return Slowed(files_.Open(path, access, disposition, share));
}

std::unique_ptr<File> SlowFiles::OpenRegular(const std::string& path, Share share) {
  return Slowed(files_.OpenRegular(path, share));
}

}  // namespace zorvanel::testing
