// The window's language: the choice last made in its language menu, when one
// is remembered; else the rule every front end shares (texts/language.h):
// ZORVANEL_LANGUAGE ("zh", "en") when set, else the user's UI language,
// Chinese for a Chinese one and English for any other.
#pragma once

#include <optional>
#include <string_view>

#include "password/user_store.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] Language StartingLanguage(UserStore& rememberedChoice);

// Keeps the choice for the next start; false when the store refused it.
bool RememberLanguage(UserStore& rememberedChoice, Language language);

}  // namespace zorvanel
