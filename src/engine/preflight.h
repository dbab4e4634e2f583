// Preflight: what can be known about a job before the password is asked for
// and before any byte is written, checked one way for each direction by
// zorvanel-cli, the window jobs and the engine itself, so that each rule is
// written once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/vocabulary.h"
#include "engine/file_format.h"
#include "platform/files.h"

namespace zorvanel {

// Whether the run removes its source once the output is safe. Such a source
// is opened so that it can be removed through the very handle it is read by.
enum class SourceUse { Kept, Removed };

// Opens a source for reading; nothing for anything but a regular file.
[[nodiscard]] std::unique_ptr<File> OpenSource(Files& files, const std::string& source, Share share, SourceUse use);

// A source to encrypt, opened for reading, or the outcome that refuses it:
// missing or no regular file, unreadable, or (in the compatible format) of
// 2^31 bytes or more.
struct SourceToEncrypt {
  std::unique_ptr<File> file;
  std::optional<EncryptOutcome> refusal;
};
[[nodiscard]] SourceToEncrypt OpenSourceToEncrypt(Files& files, const std::string& source, Share share,
                                                  SourceUse use = SourceUse::Kept,
                                                  FileFormat format = FileFormat::Compatible);

[[nodiscard]] std::optional<EncryptOutcome> EncryptSourceRefusal(Files& files, const std::string& source);
// The same for an output in format: the strong format has no size limit.
[[nodiscard]] std::optional<EncryptOutcome> EncryptSourceRefusal(Files& files, const std::string& source,
                                                                 FileFormat format);
// An encrypted file's own checks need the password; before it, only that it
// is a regular file.
[[nodiscard]] std::optional<DecryptOutcome> DecryptSourceRefusal(Files& files, const std::string& source);
// The marker needs no password: a file without it is refused before anyone
// is asked for one.
[[nodiscard]] std::optional<DecryptOutcome> MarkerRefusal(Files& files, const std::string& source);

// Whether a trial output is staged at the target and dropped unnamed. It
// finds a missing or read-only folder and a name the file system cannot hold
// exactly as the real output would: name limits count bytes on some file
// systems and UTF-16 units on others, and access() misses quotas and ACLs.
// An unnamed trial costs one create and one close.
enum class StagingTrial { Skipped, Made };

// The target: never the source (unless the rules allow it), never a folder,
// device or pipe, never an output of the same run, an existing file only
// when the rules allow replacing it; with StagingTrial::Made, a place an
// output can be staged. source: the file read, or nothing when the source is
// no file (standard input, content held in memory).
[[nodiscard]] std::optional<EncryptOutcome> EncryptTargetRefusal(Files& files,
                                                                 const std::optional<std::string>& source,
                                                                 const std::string& target, const OutputRules& rules,
                                                                 StagingTrial trial);
[[nodiscard]] std::optional<DecryptOutcome> DecryptTargetRefusal(Files& files,
                                                                 const std::optional<std::string>& source,
                                                                 const std::string& target, const OutputRules& rules,
                                                                 StagingTrial trial);

}  // namespace zorvanel
