// The language zorvanel-cli speaks, chosen once per process by the rule the
// windows share (texts/language.h): ZORVANEL_LANGUAGE, then the locale
// variables on Linux and the user's interface language on Windows.
#pragma once

#include <string_view>

#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] Language CliLanguage();

// The text in the language zorvanel-cli speaks.
[[nodiscard]] std::string_view CliText(Text text);

}  // namespace zorvanel
