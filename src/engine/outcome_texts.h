// OutcomeTexts: the message a user is shown for each outcome of the file
// engine, the same in the windows and on the command line.
#pragma once

#include <optional>

#include "engine/vocabulary.h"
#include "texts/texts.h"

namespace zorvanel {

// Nothing for Written; otherwise the error message's text.
[[nodiscard]] std::optional<Text> FailureText(EncryptOutcome outcome);
[[nodiscard]] std::optional<Text> FailureText(DecryptOutcome outcome);

}  // namespace zorvanel
