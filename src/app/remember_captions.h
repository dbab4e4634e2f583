// The remember button's captions from the shared texts, in a front end's
// encoding and the window's language.
#pragma once

#include "password/password_store.h"
#include "platform/charset.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] RememberCaptions RememberCaptionsIn(Charset charset, Language language);

}  // namespace zorvanel
