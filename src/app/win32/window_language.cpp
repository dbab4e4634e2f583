#include "app/win32/window_language.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

std::optional<Language> EnvironmentLanguage() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"ZORVANEL_LANGUAGE", value, static_cast<DWORD>(std::size(value)));
  if (length == 0 || length >= std::size(value)) return std::nullopt;
  return LanguageOfCode(Utf8FromWide(std::wstring_view(value, length)));
}

Language UserInterfaceLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::Chinese : Language::English;
}

}  // namespace

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const Language language : kEveryLanguage) {
    if (LanguageCode(language) == code) return language;
  }
  return std::nullopt;
}

Language StartingLanguage(UserStore& rememberedChoice) {
  if (rememberedChoice.ValueExists()) {
    if (const std::optional<Language> chosen = LanguageOfCode(rememberedChoice.ReadValue())) return *chosen;
  }
  if (const std::optional<Language> fromEnvironment = EnvironmentLanguage()) return *fromEnvironment;
  return UserInterfaceLanguage();
}

bool RememberLanguage(UserStore& rememberedChoice, Language language) {
  return rememberedChoice.WriteValue(LanguageCode(language));
}

}  // namespace zorvanel
