// The password as the window's boxes hold it, checked the same way by every
// window job, in the same order: not empty, the same in both boxes when the
// job asks for confirmation, and expressible as the bytes files are keyed with.
// The strong format keys with the box's text itself (UTF-8), never with the
// code page 936 bytes, remembered or converted.
#pragma once

#include <optional>
#include <string>

#include "engine/password_keys.h"
#include "jobs/job_window.h"
#include "platform/path_conventions.h"
#include "texts/texts.h"

namespace zorvanel {

// Encrypting asks for the password twice; decrypting once.
enum class Confirmation { Required, NotRequired };

struct BoxedPassword {
  std::optional<std::string> bytes;  // the bytes to digest and key with, when the checks passed
  Text refusal = Text::EnterPassword;  // otherwise the message that says why
  // The same text as an older build keyed it, where that may differ (see
  // PathConventions::olderPasswordBytes); tried on a wrong password.
  std::optional<std::string> olderBytes = std::nullopt;
  // The password box's text as typed, whose strength the job weighs.
  std::string typed = {};

  // Every spelling, as opening a file tries them; views into this object.
  [[nodiscard]] PasswordKeys keys() const {
    return PasswordKeys(bytes ? std::string_view(*bytes) : std::string_view(), olderBytes).WithStrongBytes(typed);
  }
};

// format: the format the password keys, of the output when encrypting and
// of the source when decrypting; for the strong one, bytes are the typed
// text, so no text is refused for lacking a code page 936 spelling.
[[nodiscard]] BoxedPassword ReadPasswordBoxes(JobWindow& window, const PathConventions& conventions,
                                              Confirmation confirmation, FileFormat format = FileFormat::Compatible);

}  // namespace zorvanel
