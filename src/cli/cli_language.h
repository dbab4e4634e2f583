// The language zorvanel-cli speaks, chosen once per process: the shared rule
// over the environment on Linux; Chinese on Windows for now.
#pragma once

#include <string_view>

#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] Language CliLanguage();

// The text in charset and the language zorvanel-cli speaks.
[[nodiscard]] std::string_view CliText(Text text, Charset charset);

}  // namespace zorvanel
