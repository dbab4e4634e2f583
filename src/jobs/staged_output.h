// StagedOutput: an output file that appears only complete. Bytes go to a
// temporary file in the target's folder; Commit renames it over the target.
// Destroyed uncommitted, it removes the temporary file and the target is untouched.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace zorvanel {

class StagedOutput {
 public:
  // Nothing when the temporary file cannot be created (missing or read-only folder).
  [[nodiscard]] static std::unique_ptr<StagedOutput> Create(Files& files, const std::string& target);
  ~StagedOutput();

  // The temporary file, open for reading and writing. Hand it on with TakeFile
  // if another object must own the handle; Commit then only renames.
  [[nodiscard]] File& file() { return *file_; }
  [[nodiscard]] std::unique_ptr<File> TakeFile() { return std::move(file_); }

  // Closes the temporary file and renames it over the target. False when the
  // close or the rename failed; the temporary file is then removed.
  [[nodiscard]] bool Commit();

 private:
  StagedOutput(Files& files, std::string target, std::string temporary, std::unique_ptr<File> file);

  Files& files_;
  std::string target_;
  std::string temporary_;
  std::unique_ptr<File> file_;
  bool committed_ = false;
};

}  // namespace zorvanel
