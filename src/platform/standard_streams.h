// StandardStreams: the process's standard input and output as Files that
// carry bytes untranslated (no line-end conversion, no stop at 0x1A). They
// are streams: reads and writes only, no seeking and no size. Closing one
// leaves the process's own stream open for the rest of the run.
#pragma once

#include <memory>
#include <optional>

#include "platform/console.h"
#include "platform/files.h"

namespace zorvanel {

// Notes which standard streams the process was started without (a closed
// descriptor 0, 1 or 2 on POSIX, a missing standard handle on Windows) and,
// on POSIX, opens the null device onto each, so that no file the process
// opens later takes one of their numbers and gets bytes meant for a message
// or reads as if it were the input. Called first in main, before anything
// else opens a file. A closed input then reads as empty, a closed output or
// error swallows what is written.
void SecureStandardStreams();

// Whether the stream was missing when SecureStandardStreams looked.
[[nodiscard]] bool StandardStreamWasClosed(StandardStream stream);

// Which file a standard stream is, when it is a regular file (a shell's
// redirection from or to one): the identity Folders::Facts gives its path.
// Nothing for a pipe, a terminal, a device or a missing stream.
[[nodiscard]] std::optional<FileIdentity> StandardStreamFileIdentity(StandardStream stream);

// A missing standard input reads as empty.
[[nodiscard]] std::unique_ptr<File> StandardInputFile();
[[nodiscard]] std::unique_ptr<File> StandardOutputFile();

}  // namespace zorvanel
