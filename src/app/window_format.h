// WindowFormat: the format a window encrypts in, picked in the menu that holds
// the language choice and remembered beside the language as "strong" or
// "compatible" in a per-user store. Anything else found there, or nothing,
// means compatible: the format every build opens stays the default.
#pragma once

#include <string_view>

#include "app/remembered_choice.h"
#include "jobs/job_window.h"
#include "password/user_store.h"
#include "texts/texts.h"

namespace zorvanel {

[[nodiscard]] FileFormat RememberedFormat(UserStore& store);

// Keeps the pick for the next start.
[[nodiscard]] KeptChoice RememberFormat(UserStore& store, FileFormat format);

// The code the store holds: "strong", "compatible".
[[nodiscard]] std::string_view FormatCode(FileFormat format);

// The encrypt button's tooltip, which says the format it writes.
[[nodiscard]] Text EncryptTooltipFor(FileFormat format);

}  // namespace zorvanel
