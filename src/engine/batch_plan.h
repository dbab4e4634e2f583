// BatchPlan: what one run over many files will do, worked out before the
// first byte is written: every file named or found in a named folder (walked
// without following links into other folders), the output each one gets in
// the target folder under its usual name, and the files refused beforehand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_format.h"
#include "platform/path_conventions.h"
#include "platform/files.h"

namespace zorvanel {

enum class BatchKind { Encrypt, Decrypt, Verify };

enum class PlanRefusal {
  SourceMissing,   // nothing there
  SourceNotRegular,  // something that is no regular file: a pipe, a device, a link to a folder
  FolderUnreadable,    // a folder whose entries cannot be listed
  FolderNotEnterable,  // a folder (or the folder holding a file) that may not be entered
  PathTooLong,         // longer than the system takes
  TargetIsSource,  // the output would replace one of the run's sources
  TargetTaken,     // an earlier file of the run gets the same output
  TargetExists,    // a file is there and replacing was not asked for
};

struct BatchItem {
  std::string source;
  std::string target;                  // empty when verifying
  std::vector<std::string> subFolders;  // folders under the target folder that hold the target, outermost first
  std::int64_t size = 0;               // bytes of the source
  std::optional<PlanRefusal> refusal;  // set when the file is skipped
  bool foundInFolder = false;          // met by walking a folder given, not given itself
};

struct BatchRequest {
  BatchKind kind = BatchKind::Encrypt;
  std::vector<std::string> sources;  // files and folders, as given
  std::string targetFolder;          // where the outputs go; ignored when verifying
  bool replaceExisting = false;
  bool removeSources = false;        // each source goes once its output is safe (see OutputRules)
  std::optional<FileIdentity> passwordFile = std::nullopt;  // never removed (see OutputRules)
  // Encrypting: the format every output is written in.
  FileFormat format = FileFormat::Compatible;
  // Decrypting: the format of a source, read from its marker (see
  // FormatReader), which decides its output's name. Unset, or nothing for a
  // file, names it by the compatible rule.
  std::function<std::optional<FileFormat>(const std::string& source)> formatOf;
};

// Reads each source's marker through files.
[[nodiscard]] std::function<std::optional<FileFormat>(const std::string&)> FormatReader(Files& files);

// Why the target folder cannot take the run's outputs; the whole run is
// refused before the password is asked for.
enum class TargetFolderRefusal {
  IsSourceFolder,  // it is one of the folders given to walk: its outputs would land among its sources
  NotAFolder,      // a file is there, or on the way to it
  Unwritable,      // neither it nor the nearest folder on the way to it may be entered and written
};

struct BatchPlan {
  BatchKind kind = BatchKind::Encrypt;
  std::string targetFolder;
  std::optional<TargetFolderRefusal> targetFolderRefusal;  // set: nothing is run
  // The target folder where a walk met it inside a source folder: left out
  // (it holds this run's outputs), but reported, never passed over in silence.
  std::vector<std::string> leftOut;
  // Whether an output may replace a file found at its name. Without it, a
  // file that appears there while the run goes on is left alone too.
  bool replaceExisting = false;
  bool removeSources = false;
  std::optional<FileIdentity> passwordFile = std::nullopt;
  FileFormat format = FileFormat::Compatible;  // of the outputs, when encrypting
  std::vector<BatchItem> items;  // in the order given; a folder's files by name, depth first
};

[[nodiscard]] BatchPlan PlanBatch(const BatchRequest& request, Folders& folders, const PathConventions& conventions);

}  // namespace zorvanel
