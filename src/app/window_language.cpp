/*
 * Reads and keeps the window's language as a code remembered in a store.
 */
#include "app/window_language.h"

#include <string>

#include "texts/language.h"

namespace zorvanel {

std::optional<Language> RememberedLanguage(UserStore& store) {
  const std::optional<std::string> code = RememberedCode(store);
  if (!code) return std::nullopt;
  // A code that LanguageOfCode does not know gives nothing, so StartingLanguage falls back to the
  // environment's choice.
  return LanguageOfCode(*code);
}

Language StartingLanguage(UserStore& store, Language ofEnvironment) {
  return RememberedLanguage(store).value_or(ofEnvironment);
}

KeptChoice RememberLanguage(UserStore& store, Language language) { return KeepCode(store, LanguageCode(language)); }

}  // namespace zorvanel
