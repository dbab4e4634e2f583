// File encryption and decryption from one path to another, with no window:
// the engine under the window jobs and zorvanel-cli. The output appears only
// complete (staged beside the target, named at the end); on any failure, and
// however the process ends, nothing is left behind and an existing target is
// unchanged. The rules it follows and the outcomes it reports are the
// engine's words, in engine/vocabulary.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "payload/payload_reader.h"
#include "payload/progress.h"
#include "engine/encryption.h"
#include "engine/password_keys.h"
#include "engine/vocabulary.h"
#include "platform/files.h"

namespace zorvanel {

// The save dialog asks before an existing file is replaced, so a file there
// when it closed may be replaced; a file that appears only later may not.
[[nodiscard]] TargetPolicy PolicyAfterSaveDialog(Files& files, const std::string& target);

// password: the bytes to digest and key with; REQUIRES non-empty.
[[nodiscard]] EncryptOutcome EncryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, std::string_view password,
                                           ProgressListener* progress,
                                           TargetPolicy policy = TargetPolicy::MayReplace);
[[nodiscard]] EncryptOutcome EncryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, std::string_view password,
                                           ProgressListener* progress, const OutputRules& rules);
// In the format the Encryption says; the strong format has no size limit.
[[nodiscard]] EncryptOutcome EncryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, const Encryption& encryption,
                                           ProgressListener* progress, const OutputRules& rules);

// The decrypting functions find the format by the file's marker. In the
// compatible format they try the password's older spelling when its own
// bytes meet the wrong password; in the strong format they key with its
// UTF-8 bytes (see engine/password_keys.h).
//
// Checks marker, password and content digest, streaming the content into
// sink (see payload/content_sinks.h) and writing nothing. Verified when all
// three agree.
[[nodiscard]] DecryptOutcome VerifyEncryptedFile(Files& files, const std::string& source,
                                                 const PasswordKeys& password, ContentSink& sink,
                                                 ProgressListener* progress);
// The same, keeping nothing of the content.
[[nodiscard]] DecryptOutcome VerifyFile(Files& files, const std::string& source, const PasswordKeys& password,
                                        ProgressListener* progress);

// Checks marker, password and content digest, streaming the content to a
// staged target that is renamed into place only when the digest matched.
// A target that is the source itself is refused unless the rules allow it.
[[nodiscard]] DecryptOutcome DecryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, const PasswordKeys& password,
                                           ProgressListener* progress,
                                           TargetPolicy policy = TargetPolicy::MayReplace);
[[nodiscard]] DecryptOutcome DecryptFileTo(Files& files, const std::string& source,
                                           const std::string& target, const PasswordKeys& password,
                                           ProgressListener* progress, const OutputRules& rules);

// Writes content that was already verified (held in memory) to target, with
// the same staging and target rules as DecryptFileTo.
[[nodiscard]] DecryptOutcome WriteContentTo(Files& files, const std::string& target,
                                            std::span<const std::uint8_t> content, TargetPolicy policy);

}  // namespace zorvanel
