#include "jobs/staged_output.h"

#include <utility>

#include "platform/unfinished_files.h"

namespace zorvanel {

std::unique_ptr<StagedOutput> StagedOutput::Create(Files& files, const std::string& target) {
  std::string temporary;
  std::unique_ptr<File> file = files.CreateTemporaryBeside(target, temporary);
  if (!file) return nullptr;
  return std::unique_ptr<StagedOutput>(new StagedOutput(files, target, std::move(temporary), std::move(file)));
}

StagedOutput::StagedOutput(Files& files, std::string target, std::string temporary, std::unique_ptr<File> file)
    : files_(files), target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {
  // Until it is renamed or removed, an interruption of the process removes it.
  TrackUnfinishedFile(temporary_);
}

StagedOutput::~StagedOutput() {
  if (committed_) return;
  // The handle goes first: an open file cannot be removed on every platform.
  if (file_) (void)file_->Close();
  file_.reset();
  files_.Remove(temporary_);
  ForgetUnfinishedFile(temporary_);
}

bool StagedOutput::Commit() {
  if (committed_) return true;
  // A close that fails may have lost buffered bytes: never rename such a file.
  const bool closed = !file_ || file_->Close();
  file_.reset();
  if (!closed || !files_.Replace(temporary_, target_)) {
    files_.Remove(temporary_);
    ForgetUnfinishedFile(temporary_);
    return false;
  }
  // Forgotten only after the rename: an interruption in between finds no
  // file under the temporary name and removes nothing.
  ForgetUnfinishedFile(temporary_);
  committed_ = true;
  return true;
}

}  // namespace zorvanel
