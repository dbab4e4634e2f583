// StandardStreams: the process's standard input and output as Files that
// carry bytes untranslated (no line-end conversion, no stop at 0x1A). They
// are streams: reads and writes only, no seeking and no size. Closing one
// leaves the process's own stream open for the rest of the run.
#pragma once

#include <memory>

#include "platform/files.h"

namespace zorvanel {

[[nodiscard]] std::unique_ptr<File> StandardInputFile();
[[nodiscard]] std::unique_ptr<File> StandardOutputFile();

}  // namespace zorvanel
