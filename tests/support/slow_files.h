// SlowFiles: the system's files, with every read of a file's content held up
// for a while, so that a job runs long enough to be watched and cancelled
// whatever the machine's speed. Everything else passes through unchanged.
#pragma once

#include <chrono>

#include "support/forwarding_files.h"

namespace zorvanel::testing {

class SlowFiles final : public ForwardingFiles {
 public:
  explicit SlowFiles(std::chrono::milliseconds perRead, Files& files = SystemFiles())
      : ForwardingFiles(files), perRead_(perRead) {}

  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition, Share share) override;
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override;

 private:
  std::unique_ptr<File> Slowed(std::unique_ptr<File> file);

  std::chrono::milliseconds perRead_;
};

}  // namespace zorvanel::testing
