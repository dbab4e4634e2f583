// Spool: a scratch file with no name, for bytes that must wait before they
// may go on (a stream read whole before it is checked). It lives in $TMPDIR,
// or /tmp without one, and vanishes with its handle however the process
// ends, killed included. Callers keep only enciphered bytes in it.
#pragma once

#include <memory>

#include "platform/files.h"

namespace zorvanel {

// Open for reading and writing at position 0; nothing when no scratch file
// can be made there.
[[nodiscard]] std::unique_ptr<File> OpenSpool();

}  // namespace zorvanel
