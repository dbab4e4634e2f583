/*
 * Keeps every file as a shared byte vector in a path-sorted map. MemoryFile handles and staged
 * outputs hold the same shared pointer, so writes through a handle show up in the map's file at
 * once. Open with CreateAlways and Adopt replace a path's pointer rather than its bytes, which
 * leaves handles opened earlier reading the old content. Access modes are enforced per handle in
 * Write and CopyOut.
 */
#include "support/memory_files.h"

#include <algorithm>

namespace zorvanel::testing {
namespace {

// An open handle on shared bytes: a removed or replaced file stays readable
// through handles opened before, as on POSIX.
class MemoryFile final : public File {
 public:
  MemoryFile(std::shared_ptr<MemoryFiles::Bytes> bytes, Access access)
      : bytes_(std::move(bytes)), access_(access) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    auto count = CopyOut(position_, buffer);
    if (count) position_ += static_cast<std::int64_t>(*count);
    return count;
  }

  bool Write(std::span<const std::uint8_t> bytes) override {
    // A closed handle (bytes_ null) or one opened for Read refuses. Writing past the end first
    // grows the vector with zero bytes: a 2-byte write at position 10 on a 4-byte file leaves 12
    // bytes, with bytes 4 to 9 zero.
    if (!bytes_ || access_ == Access::Read) return false;
    const auto end = static_cast<std::size_t>(position_) + bytes.size();
    if (bytes_->size() < end) bytes_->resize(end);
    std::copy(bytes.begin(), bytes.end(), bytes_->begin() + position_);
    position_ = static_cast<std::int64_t>(end);
    return true;
  }

  bool Seek(std::int64_t offset, Origin origin) override {
    if (!bytes_) return false;
    std::int64_t base = 0;
    if (origin == Origin::Current) base = position_;
    if (origin == Origin::End) base = static_cast<std::int64_t>(bytes_->size());
    // Only a negative result is refused; seeking past the end is allowed, and a later read there
    // returns 0.
    if (base + offset < 0) return false;
    position_ = base + offset;
    return true;
  }

  std::optional<std::int64_t> Position() const override {
    if (!bytes_) return std::nullopt;
    return position_;
  }

  std::optional<std::int64_t> Size() override {
    if (!bytes_) return std::nullopt;
    return static_cast<std::int64_t>(bytes_->size());
  }

  // Returns false on a second Close, and every other call on the handle fails from then on.
  bool Close() override {
    const bool wasOpen = bytes_ != nullptr;
    bytes_.reset();
    return wasOpen;
  }

 private:
  std::optional<std::size_t> CopyOut(std::int64_t offset, std::span<std::uint8_t> buffer) const {
    if (!bytes_ || access_ == Access::Write || offset < 0) return std::nullopt;
    const auto size = static_cast<std::int64_t>(bytes_->size());
    // At or past the end a read yields 0 bytes, not a failure.
    if (offset >= size) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(size - offset, buffer.size()));
    std::copy_n(bytes_->begin() + offset, count, buffer.begin());
    return count;
  }

  std::shared_ptr<MemoryFiles::Bytes> bytes_;
  Access access_;
  std::int64_t position_ = 0;
};

}  // namespace

void MemoryFiles::Put(const std::string& path, Bytes bytes) {
  files_[path] = std::make_shared<Bytes>(std::move(bytes));
}

const MemoryFiles::Bytes* MemoryFiles::Find(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : found->second.get();
}

std::vector<std::string> MemoryFiles::Paths() const {
  std::vector<std::string> paths;
  for (const auto& entry : files_) paths.push_back(entry.first);
  return paths;
}

std::unique_ptr<File> MemoryFiles::Open(const std::string& path, Access access,
                                        Disposition disposition, Share) {
  if (path.empty()) return nullptr;
  auto found = files_.find(path);
  if (found == files_.end()) {
    // Any other disposition creates the missing file, empty.
    if (disposition == Disposition::OpenExisting) return nullptr;
    found = files_.emplace(path, std::make_shared<Bytes>()).first;
  } else if (disposition == Disposition::CreateAlways) {
    // A fresh vector rather than a cleared one, so handles opened earlier keep the old bytes.
    found->second = std::make_shared<Bytes>();
  }
  return std::make_unique<MemoryFile>(found->second, access);
}

std::unique_ptr<File> MemoryFiles::OpenRegular(const std::string& path, Share share) {
  return Open(path, Access::Read, Disposition::OpenExisting, share);
}

bool MemoryFiles::Exists(const std::string& path) { return files_.contains(path); }

PathKind MemoryFiles::Kind(const std::string& path) {
  return files_.contains(path) ? PathKind::RegularFile : PathKind::Missing;
}

bool MemoryFiles::SameFile(const std::string& a, const std::string& b) {
  // Only equal path strings that name an existing file match.
  return a == b && files_.contains(a);
}

namespace {

// An output with no path until it is published, as on a file system with
// unnamed files.
class MemoryStagedFile final : public StagedFile {
 public:
  MemoryStagedFile(MemoryFiles& files, std::string target)
      : files_(files), target_(std::move(target)), bytes_(std::make_shared<MemoryFiles::Bytes>()),
        file_(bytes_, Access::ReadWrite) {}

  File& content() override { return file_; }

  Publication Publish(bool mayReplace) override {
    // A staged file publishes once; a second attempt fails whatever mayReplace says.
    if (published_) return Publication::Failed;
    if (!mayReplace && files_.Exists(target_)) return Publication::TargetExists;
    published_ = true;
    // The map takes the same bytes file_ writes to, so content written after publishing also lands
    // in the published file.
    files_.Adopt(target_, bytes_);
    return Publication::Published;
  }

 private:
  MemoryFiles& files_;
  std::string target_;
  std::shared_ptr<MemoryFiles::Bytes> bytes_;
  // Declared after bytes_ so that bytes_ is already set when the constructor builds file_ from it.
  MemoryFile file_;
  bool published_ = false;
};

}  // namespace

std::unique_ptr<StagedFile> MemoryFiles::Stage(const std::string& target) {
  if (target.empty()) return nullptr;
  return std::make_unique<MemoryStagedFile>(*this, target);
}

std::unique_ptr<StagedFile> MemoryFiles::StageMakingFolders(const std::string& target) { return Stage(target); }

void MemoryFiles::Adopt(const std::string& path, std::shared_ptr<Bytes> bytes) { files_[path] = std::move(bytes); }

bool MemoryFiles::Remove(const std::string& path) {
  // Reports success whether or not the path existed.
  files_.erase(path);
  return true;
}

}  // namespace zorvanel::testing
