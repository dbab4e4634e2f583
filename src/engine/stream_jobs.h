// StreamJobs: encrypting and decrypting where one end is a standard stream
// (standard input as the source, standard output as the target). Nothing
// unchecked reaches standard output, and no plain byte goes to any file but
// the output asked for: what has to wait is kept enciphered in a spool (see
// platform/spool.h). A stream keeps the 2 GB limit of every content.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/encryption.h"
#include "engine/password_keys.h"
#include "engine/vocabulary.h"
#include "engine/stream_head.h"
#include "payload/progress.h"
#include "platform/files.h"

namespace zorvanel {

// The ends of a job: a File for a standard stream, else the path is used.
struct StreamEnds {
  File* input = nullptr;   // standard input as the source
  File* output = nullptr;  // standard output as the target
};

// Encrypts from the source (a file, or the input read to its end) to the
// target (a staged file filled in place, or the output after the whole
// payload waited enciphered in the spool). REQUIRES: password non-empty,
// and at least one standard stream among the ends.
[[nodiscard]] EncryptOutcome EncryptWithStreams(Files& files, const std::string& source, const std::string& target,
                                                const StreamEnds& ends, std::string_view password,
                                                ProgressListener* progress, TargetPolicy policy);
// The same in the format the Encryption says. The strong format goes straight
// to the output, with no spool and no size limit: a reader checks every chunk
// before it uses it.
[[nodiscard]] EncryptOutcome EncryptWithStreams(Files& files, const std::string& source, const std::string& target,
                                                const StreamEnds& ends, const Encryption& encryption,
                                                ProgressListener* progress, TargetPolicy policy);

// An encrypted file's bytes held as they came, in a spool, or why not.
struct SpooledInput {
  std::unique_ptr<File> spool;  // at position 0
  std::optional<DecryptOutcome> refusal;
};

// Reads the whole input into a spool. TooLarge past the greatest encrypted
// file of the compatible format (a strong file has no limit), SpoolFailed when the spool cannot hold it, SourceUnopenable on a
// failed read.
[[nodiscard]] SpooledInput SpoolEncrypted(File& input);
// The same for an encrypted file, which then cannot change between the check
// and the output.
[[nodiscard]] SpooledInput SpoolEncryptedFile(Files& files, const std::string& source);

// Whether the spool starts with either format's marker; it stays at position 0.
[[nodiscard]] bool HasMarker(File& spool);

// Checks an encrypted file coming in on a stream while it is read once,
// (a strong one is spooled first and checked there),
// never holding it anywhere: with a target, the content goes into a staged
// target, named only when everything checked out and the stream ended within
// the greatest encrypted file's length (so nothing unchecked appears under
// the target's name); with none, it is only checked (Verified). The bytes
// after the content are read to the end, as a file's are ignored. REQUIRES:
// the stream at its start.
[[nodiscard]] DecryptOutcome DecryptIncoming(Files& files, StreamHead& stream,
                                             const std::optional<std::string>& target, const PasswordKeys& password,
                                             ProgressListener* progress, TargetPolicy policy);

// Checks the spooled file whole, then: with a target, writes it to a staged
// target named only when the content checked out; with an output, deciphers
// it again into the output; with neither, only checks (Verified). Either
// format, found by the spool's marker. REQUIRES: not both a target and an
// output.
[[nodiscard]] DecryptOutcome DecryptSpooled(Files& files, File& spool, const std::optional<std::string>& target,
                                            File* output, const PasswordKeys& password, ProgressListener* progress,
                                            TargetPolicy policy);

}  // namespace zorvanel
