// StagedOutput: an output file that appears only complete. Bytes go to a
// staged file beside the target (unnamed or hidden, see Files::Stage);
// Commit gives it the target's name. Destroyed uncommitted, it leaves nothing
// and the target is untouched.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace zorvanel {

// Where the output's folder comes from.
enum class FolderRule {
  MustExist,    // the target's folder is there already
  MakeMissing,  // folders missing on the way are made (see Files::StageMakingFolders)
};

class StagedOutput {
 public:
  // Nothing when the output cannot be staged (missing or read-only folder, a
  // name the file system cannot hold).
  [[nodiscard]] static std::unique_ptr<StagedOutput> Create(Files& files, const std::string& target,
                                                            FolderRule folders);

  // The staged file, open for reading and writing.
  [[nodiscard]] File& file() { return staged_->content(); }

  // A handle on the staged file for another object to own (an encrypted file
  // written through it). Closing that handle ends the writing; the staged
  // file itself stays open until Commit names it.
  [[nodiscard]] std::unique_ptr<File> TakeFile();

  // Gives the complete file the target's name (see StagedFile::Publish).
  // Anything but Published leaves no file behind and the target unchanged.
  [[nodiscard]] Publication Commit(bool mayReplace);

 private:
  explicit StagedOutput(std::unique_ptr<StagedFile> staged) : staged_(std::move(staged)) {}

  std::unique_ptr<StagedFile> staged_;
  bool writeFailed_ = false;
  friend class HandedOnFile;
};

}  // namespace zorvanel
