// The remember button's captions from the shared texts, in a front end's
// encoding.
#pragma once

#include "password/password_store.h"
#include "platform/charset.h"

namespace zorvanel {

[[nodiscard]] RememberCaptions RememberCaptionsIn(Charset charset);

}  // namespace zorvanel
