// Language: which column of the text table a front end speaks, chosen by one
// rule for the command line and the windows alike:
//
//   ZORVANEL_LANGUAGE ("zh", "en") when set and not empty; otherwise, where
//   the system keeps the user's interface language apart (Windows), that
//   language; otherwise the first of LANGUAGE (a colon list: its first
//   entry), LC_ALL, LC_MESSAGES and LANG that is not empty. A language or
//   locale starting with "zh" means Chinese, anything else (C and POSIX too)
//   English; with none of them set, English.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "texts/texts.h"

namespace zorvanel {

// The value of an environment variable, nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

// The language of a code as ZORVANEL_LANGUAGE spells it ("zh", "en");
// nothing for a code no column has.
[[nodiscard]] std::optional<Language> LanguageOfCode(std::string_view code);

// interfaceLanguage: the system's interface language (a locale name such as
// "zh-CN"), where it has one; the locale variables are not looked at then.
[[nodiscard]] Language ChooseLanguage(const EnvironmentReader& environment,
                                      const std::optional<std::string>& interfaceLanguage = std::nullopt);

// The rule over this process's own environment and the system's interface
// language.
[[nodiscard]] Language LanguageOfEnvironment();

}  // namespace zorvanel
