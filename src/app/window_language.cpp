#include "app/window_language.h"

#include <string>

#include "texts/language.h"

namespace zorvanel {

std::optional<Language> RememberedLanguage(UserStore& store) {
  if (!store.ValueExists()) return std::nullopt;
  return LanguageOfCode(store.ReadValue());
}

Language StartingLanguage(UserStore& store, Language ofEnvironment) {
  return RememberedLanguage(store).value_or(ofEnvironment);
}

bool RememberLanguage(UserStore& store, Language language) {
  return store.WriteValue(LanguageCode(language));
}

}  // namespace zorvanel
