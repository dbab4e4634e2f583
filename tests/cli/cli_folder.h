// CliFolder: a temporary folder to run zorvanel-cli in, with helpers to make
// files, run the tool there and take a snapshot of everything in the folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/temp_folder.h"

namespace zorvanel::testing {

// Relative path -> bytes; folders map to the marker "<folder>".
using FolderSnapshot = std::map<std::string, std::string>;

class CliFolder {
 public:
  void Write(const std::string& name, const std::string& bytes) const;
  [[nodiscard]] std::string Read(const std::string& name) const;
  void MakeFolder(const std::string& name) const;
  [[nodiscard]] std::string File(const std::string& name) const { return folder_.File(name); }
  [[nodiscard]] const std::filesystem::path& path() const { return folder_.path(); }
  [[nodiscard]] FolderSnapshot Snapshot() const;

  // Runs the tool in this folder; the arguments are split at spaces.
  [[nodiscard]] CliRun Run(const std::string& commandLine, const std::string& standardInput = {}) const;

 private:
  TempFolder folder_;
};

[[nodiscard]] std::vector<std::string> SplitAtSpaces(const std::string& commandLine);

}  // namespace zorvanel::testing
