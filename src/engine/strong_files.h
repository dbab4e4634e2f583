// StrongFiles: the strong format's side of the file engine (see
// engine/file_encryption.h, whose rules for sources, targets, staging and
// naming it keeps: engine/vocabulary.h, engine/output_steps.h): a file
// encrypted, and a strong file checked, decrypted or verified once its marker
// has been seen.
#pragma once

#include <string>

#include "engine/encryption.h"
#include "engine/password_keys.h"
#include "engine/vocabulary.h"
#include "payload/payload_reader.h"

namespace zorvanel {

// REQUIRES: encryption.format() is Strong.
[[nodiscard]] EncryptOutcome EncryptStrongFileTo(Files& files, const std::string& source, const std::string& target,
                                                 const Encryption& encryption, ProgressListener* progress,
                                                 const OutputRules& rules);

// REQUIRES: the source carries the strong marker. With an empty target only
// checks, streaming the content into sink (Verified); otherwise writes the
// target (sink unused).
[[nodiscard]] DecryptOutcome VerifyStrongFile(Files& files, const std::string& source, const PasswordKeys& password,
                                              ContentSink& sink, ProgressListener* progress);
[[nodiscard]] DecryptOutcome DecryptStrongFileTo(Files& files, const std::string& source, const std::string& target,
                                                 const PasswordKeys& password, ProgressListener* progress,
                                                 const OutputRules& rules);

}  // namespace zorvanel
