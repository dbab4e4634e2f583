/*
 * Chooses the text language from an environment and an optional system interface language.
 * ChooseLanguage reads variables only through the EnvironmentReader it is given, so callers can
 * supply any lookup. LanguageOfEnvironment binds that reader to getenv and passes in the
 * platform's interface language.
 */
#include "texts/language.h"

#include <cstdlib>

#include "platform/user_interface_language.h"

namespace zorvanel {
namespace {

// Order matters: the first variable with a non-empty value wins.
constexpr std::string_view kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

Language LanguageOfLocale(std::string_view locale) {
  // Only a case-sensitive prefix is checked. "zh_CN.UTF-8" and "zh-TW" give Chinese; "C", "en_US"
  // and "ZH" give English.
  return locale.starts_with("zh") ? Language::Chinese : Language::English;
}

// The variable's value with LANGUAGE's colon list cut to its first entry;
// nothing when it is unset or empty.
std::optional<std::string> LocaleValue(const EnvironmentReader& environment, std::string_view name) {
  std::optional<std::string> value = environment(name);
  // "zh_CN:en" becomes "zh_CN". Without a colon, find returns npos and substr keeps the whole
  // value. ":en" becomes empty, so the search moves on to LC_ALL.
  if (value && name == "LANGUAGE") value = value->substr(0, value->find(':'));
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const Language language : kEveryLanguage) {
    if (LanguageCode(language) == code) return language;
  }
  return std::nullopt;
}

Language ChooseLanguage(const EnvironmentReader& environment, const std::optional<std::string>& interfaceLanguage) {
  // An unrecognised code such as "fr" is ignored, and the rest of the rule still decides.
  if (const std::optional<std::string> chosen = environment("ZORVANEL_LANGUAGE"); chosen && !chosen->empty()) {
    if (const std::optional<Language> language = LanguageOfCode(*chosen)) return *language;
  }
  // Any interface language, even an empty string, ends the search here: an empty one gives English
  // and the locale variables are never read.
  if (interfaceLanguage) return LanguageOfLocale(*interfaceLanguage);
  for (const std::string_view name : kLocaleVariables) {
    if (const std::optional<std::string> locale = LocaleValue(environment, name)) return LanguageOfLocale(*locale);
  }
  return Language::English;
}

Language LanguageOfEnvironment() {
  return ChooseLanguage([](std::string_view name) -> std::optional<std::string> {
    // getenv's pointer is copied into a string at once, so no pointer into the environment is
    // kept.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }, UserInterfaceLanguage());
}

}  // namespace zorvanel
