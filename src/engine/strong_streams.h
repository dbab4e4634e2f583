// StrongStreams: the strong format's side of the stream jobs (see
// engine/stream_jobs.h). Encrypting needs no spool: a reader checks every
// chunk before it uses any of it, and a stream cut short lacks its final
// chunk, so the output can go out as it is made. Decrypting to standard
// output still checks the spooled file whole first, so that nothing of a
// file that turns out cut or changed reaches the output.
#pragma once

#include <string>

#include "engine/encryption.h"
#include "engine/password_keys.h"
#include "engine/vocabulary.h"
#include "engine/stream_jobs.h"
#include "payload/payload_reader.h"

namespace zorvanel {

// REQUIRES: encryption.format() is Strong; at least one stream among the ends.
[[nodiscard]] EncryptOutcome EncryptStrongWithStreams(Files& files, const std::string& source,
                                                      const std::string& target, const StreamEnds& ends,
                                                      const Encryption& encryption, ProgressListener* progress,
                                                      TargetPolicy policy);

// One pass over a spooled strong file from its start: every check, the
// content to sink (Verified when all passed). The stream jobs decide what
// the passes are for (see DecryptSpooled).
[[nodiscard]] DecryptOutcome ReadStrongSpooled(File& spool, const PasswordKeys& password, ContentSink& sink,
                                               ProgressListener* progress);

}  // namespace zorvanel
