// WindowLanguage: the language a window speaks. A language the user picked in
// a window is remembered as its code ("zh", "en") in a per-user store and wins
// over the environment's rule (texts/language.h) at every later start; a code
// no column has is passed over, as if nothing were remembered. Both windows
// start and remember through here.
#pragma once

#include <optional>

#include "app/remembered_choice.h"
#include "password/user_store.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] std::optional<Language> RememberedLanguage(UserStore& store);

// The remembered language, else the one the environment's rule chose.
[[nodiscard]] Language StartingLanguage(UserStore& store, Language ofEnvironment);

// Keeps the user's pick for the next start.
[[nodiscard]] KeptChoice RememberLanguage(UserStore& store, Language language);

}  // namespace zorvanel
