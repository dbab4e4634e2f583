/*
 * Stages an output beside its target and names it only on Commit. TakeFile hands out a wrapper
 * over the staged content that another object can own. Write failures through that wrapper are
 * recorded on the StagedOutput, so Commit refuses to name a file that is missing bytes.
 */
#include "engine/staged_output.h"

#include <utility>

namespace zorvanel {

// The staged file seen through a handle that another object owns. A failed
// write through it is remembered, so the output is never named with a hole.
class HandedOnFile final : public File {
 public:
  // file_ refers to content owned by output.staged_, so this handle must not outlive the
  // StagedOutput it came from.
  explicit HandedOnFile(StagedOutput& output) : output_(output), file_(output.staged_->content()) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    return closed_ ? std::nullopt : file_.Read(buffer);
  }
  bool Write(std::span<const std::uint8_t> bytes) override {
    if (closed_) return false;
    if (file_.Write(bytes)) return true;
    // The failure is stored on the StagedOutput, not on this handle, so it still counts after the
    // handle is destroyed.
    output_.writeFailed_ = true;
    return false;
  }
  bool Seek(std::int64_t offset, Origin origin) override { return !closed_ && file_.Seek(offset, origin); }
  std::optional<std::int64_t> Position() const override { return closed_ ? std::nullopt : file_.Position(); }
  std::optional<std::int64_t> Size() override { return closed_ ? std::nullopt : file_.Size(); }
  // Only this handle is closed; the staged file stays open. Close fails a second time, and also
  // when any write has failed.
  bool Close() override {
    if (closed_) return false;
    closed_ = true;
    return !output_.writeFailed_;
  }

 private:
  StagedOutput& output_;
  File& file_;
  bool closed_ = false;
};

std::unique_ptr<StagedOutput> StagedOutput::Create(Files& files, const std::string& target, FolderRule folders) {
  std::unique_ptr<StagedFile> staged =
      folders == FolderRule::MakeMissing ? files.StageMakingFolders(target) : files.Stage(target);
  if (!staged) return nullptr;
  return std::unique_ptr<StagedOutput>(new StagedOutput(std::move(staged)));
}

std::unique_ptr<File> StagedOutput::TakeFile() {
  return std::make_unique<HandedOnFile>(*this);
}

Publication StagedOutput::Commit(bool mayReplace) {
  // A failed write ends here: Publish is never called.
  if (writeFailed_) return Publication::Failed;
  return staged_->Publish(mayReplace);
}

}  // namespace zorvanel
