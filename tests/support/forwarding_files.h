// ForwardingFile and ForwardingFiles: a file and a set of files that pass
// every call to another, for the tests' stand-ins that change one behaviour
// (a slow read, a flipped byte, a path swapped for a pipe) and override only
// that. Calls the interfaces give a default for stay with their default, so
// a stand-in behaves as one written against the interface itself.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace zorvanel::testing {

class ForwardingFile : public File {
 public:
  explicit ForwardingFile(std::unique_ptr<File> file) : file_(std::move(file)) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override { return file_->Read(buffer); }
  bool Write(std::span<const std::uint8_t> bytes) override { return file_->Write(bytes); }
  bool Seek(std::int64_t offset, Origin origin) override { return file_->Seek(offset, origin); }
  std::optional<std::int64_t> Position() const override { return file_->Position(); }
  std::optional<std::int64_t> Size() override { return file_->Size(); }
  bool Close() override { return file_->Close(); }

 protected:
  File& inner() { return *file_; }

 private:
  std::unique_ptr<File> file_;
};

class ForwardingFiles : public Files {
 public:
  explicit ForwardingFiles(Files& files = SystemFiles()) : files_(files) {}

  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition, Share share) override {
    return files_.Open(path, access, disposition, share);
  }
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    return files_.OpenRegular(path, share);
  }
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  PathKind Kind(const std::string& path) override { return files_.Kind(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
  std::unique_ptr<StagedFile> Stage(const std::string& target) override { return files_.Stage(target); }
  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    return files_.StageMakingFolders(target);
  }
  bool Remove(const std::string& path) override { return files_.Remove(path); }

 protected:
  Files& inner() { return files_; }

 private:
  Files& files_;
};

}  // namespace zorvanel::testing
