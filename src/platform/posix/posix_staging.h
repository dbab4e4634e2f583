// The POSIX implementation's own pieces, shared between its files and its tests.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace zorvanel {

// Wraps an open descriptor in a File that owns and closes it.
[[nodiscard]] std::unique_ptr<File> AdoptDescriptor(int descriptor);

// How a staged output is kept out of sight while it is written.
enum class StagingStyle {
  Unnamed,     // no name at all (O_TMPFILE), falling back to a hidden name where unsupported
  HiddenName,  // ".<name>.zorvanel-XXXXXX" in the target's folder
};

// What becomes of folders missing on the way to the target.
enum class MissingFolders {
  Refuse,  // Files::Stage: the target's folder must exist
  Make,    // Files::StageMakingFolders
};

// Files::Stage and StageMakingFolders with the style chosen; SystemFiles()
// stages Unnamed.
[[nodiscard]] std::unique_ptr<StagedFile> StageOutput(const std::string& target, StagingStyle style,
                                                      MissingFolders missing);

}  // namespace zorvanel
