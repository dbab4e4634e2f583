// SourceRemovalStep: the last step of a run asked to remove its source. The
// source goes only when its output is named, flushed to the disk (file and
// folder) and read back from the disk as far as the system allows, checked
// against the content the run read; and only when the source's name still
// names the file read, unchanged, with no other name, and not through a
// link. The file the password was read from is never removed, and a run
// that is interrupted removes nothing more. Otherwise the source stays and
// the outcome says why.
#pragma once

#include <string>
#include <string_view>

#include "engine/vocabulary.h"
#include "platform/files.h"
#include "platform/source_removal.h"

namespace zorvanel {

// What the run knows when its output is named.
struct FinishedRun {
  const OutputRules& rules;
  const std::string& source;
  File& read;                // the source as it was read, still open
  const FileState& before;   // its state when it was opened
  const std::string& target;
  const std::string& contentDigest;  // DigestText of the content read
};

// The encrypted output must decrypt with the password to the same digest.
[[nodiscard]] EncryptOutcome RemoveEncryptedSource(Files& files, const FinishedRun& run, std::string_view password);
// The decrypted output must have the digest the encrypted file held.
[[nodiscard]] DecryptOutcome RemoveDecryptedSource(Files& files, const FinishedRun& run);

// The strong format's read-back, against the BLAKE2b-256 hash of the
// content (32 bytes in contentDigest): the encrypted output must open with
// the password's UTF-8 bytes and hold a content of that hash; the decrypted
// output must have the hash of the content the encrypted file held.
[[nodiscard]] EncryptOutcome RemoveStrongEncryptedSource(Files& files, const FinishedRun& run,
                                                         std::string_view utf8Password);
[[nodiscard]] DecryptOutcome RemoveStrongDecryptedSource(Files& files, const FinishedRun& run);

}  // namespace zorvanel
