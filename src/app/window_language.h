// WindowLanguage: the language a window speaks. A language the user picked in
// a window is remembered as its code ("zh", "en") in a per-user store and wins
// over the environment's rule at every later start; a code no column has is
// passed over, as if nothing were remembered.
#pragma once

#include <optional>

#include "password/user_store.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] std::optional<Language> RememberedLanguage(UserStore& store);

// The remembered language, else the one the environment's rule chose.
[[nodiscard]] Language StartingLanguage(UserStore& store, Language ofEnvironment);

// Keeps the user's pick for the next start. True when it was written.
bool RememberLanguage(UserStore& store, Language language);

}  // namespace zorvanel
