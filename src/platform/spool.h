// Spool: a scratch file with no name, for bytes that must wait before they
// may go on (a stream read whole before it is checked). It lives in $TMPDIR,
// or /tmp without one, and vanishes with its handle however the process
// ends, killed included. Callers keep only enciphered bytes in it.
#pragma once

#include <memory>

#include "platform/files.h"

namespace zorvanel {

// Why no scratch file could be made: the folder is missing, is no folder,
// may not be written, or has no room. Full also stands for a write to the
// spool that fails later.
enum class SpoolTrouble { None, FolderMissing, NotAFolder, NotWritable, Full };

struct OpenedSpool {
  std::unique_ptr<File> file;  // open for reading and writing at position 0; empty on trouble
  SpoolTrouble trouble = SpoolTrouble::None;
};

[[nodiscard]] OpenedSpool OpenSpool();

}  // namespace zorvanel
