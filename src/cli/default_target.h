// DefaultTarget: where zorvanel-cli writes when no TARGET is given: the
// source's folder, and its file name with the prefix put in front (a leading
// "已加密_" or "已解密_" exchanged, never doubled).
#pragma once

#include <string>
#include <string_view>

#include "platform/path_conventions.h"
#include "jobs/texts.h"

namespace zorvanel {

// REQUIRES: prefix is Text::EncryptedPrefix or Text::DecryptedPrefix.
[[nodiscard]] std::string DefaultTarget(std::string_view source, Text prefix, const PathConventions& conventions);

}  // namespace zorvanel
