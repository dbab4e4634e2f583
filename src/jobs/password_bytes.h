// PasswordBytes: the bytes a typed password is digested and keyed with. Those
// are always code page 936, so a Chinese password opens the same files in every
// build; a front end whose boxes hold UTF-8 converts here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jobs/texts.h"

namespace zorvanel {

// Nothing when the typed text cannot be expressed in code page 936.
[[nodiscard]] std::optional<std::string> PasswordBytes(std::string_view typed, Charset charset);

}  // namespace zorvanel
