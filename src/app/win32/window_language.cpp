#include "app/win32/window_language.h"

#include "texts/language.h"

namespace zorvanel {

Language StartingLanguage(UserStore& rememberedChoice) {
  if (rememberedChoice.ValueExists()) {
    if (const std::optional<Language> chosen = LanguageOfCode(rememberedChoice.ReadValue())) return *chosen;
  }
  // The rule every front end shares: ZORVANEL_LANGUAGE, then the user's
  // interface language.
  return LanguageOfEnvironment();
}

bool RememberLanguage(UserStore& rememberedChoice, Language language) {
  return rememberedChoice.WriteValue(LanguageCode(language));
}

}  // namespace zorvanel
