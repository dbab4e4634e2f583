// SlowFiles: the system's files, with every read of a file's content held up
// for a while, so that a job runs long enough to be watched and cancelled
// whatever the machine's speed. Everything else passes through unchanged.
#pragma once

#include <chrono>

#include "platform/files.h"

namespace zorvanel::testing {

class SlowFiles final : public Files {
 public:
  explicit SlowFiles(std::chrono::milliseconds perRead, Files& files = SystemFiles())
      : perRead_(perRead), files_(files) {}

  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition, Share share) override;
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override;
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  PathKind Kind(const std::string& path) override { return files_.Kind(path); }
  bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
  std::unique_ptr<StagedFile> Stage(const std::string& target) override { return files_.Stage(target); }
  std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override {
    return files_.StageMakingFolders(target);
  }
  bool Remove(const std::string& path) override { return files_.Remove(path); }

 private:
  std::unique_ptr<File> Slowed(std::unique_ptr<File> file);

  std::chrono::milliseconds perRead_;
  Files& files_;
};

}  // namespace zorvanel::testing
