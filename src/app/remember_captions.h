// The remember button's captions and tooltips from the shared texts, in the
// window's language and UTF-8, the encoding both windows speak inside. The
// caption is the button's state (see PasswordStore): a new language gives new
// words through PasswordStore::SetCaptions, and the tooltip follows the
// caption shown.
#pragma once

#include <string_view>

#include "password/password_store.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] RememberCaptions RememberCaptionsIn(Language language);

// The tooltip beside a caption: what the next press does.
[[nodiscard]] Text RememberTooltipFor(std::string_view caption, Language language);

}  // namespace zorvanel
