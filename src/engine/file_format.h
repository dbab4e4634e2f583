// FileFormat: the two kinds of encrypted file every build opens. The
// compatible format is the default and what every older build reads; the
// strong format (see strong/strong_layout.h) derives its key with Argon2id
// and authenticates every chunk. Opening finds the format by the file's first
// bytes, so nobody has to say which one a file is in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/files.h"

namespace zorvanel {

enum class FileFormat { Compatible, Strong };

// The format the bytes at a file's start mark; nothing for neither.
[[nodiscard]] std::optional<FileFormat> FormatOfStart(std::span<const std::uint8_t> start);

// The format of the file at path by its first bytes; nothing when it is in
// neither or cannot be read.
[[nodiscard]] std::optional<FileFormat> FormatOfFile(Files& files, const std::string& path);

}  // namespace zorvanel
