// PathConventions: how a platform spells paths and texts, and which bytes a
// typed password is digested and keyed with. Windows texts are code page 936
// with "\" and double-byte characters whose second byte may be 0x5C; Linux
// texts are UTF-8 with "/", where no byte of a multi-byte character can be
// mistaken for the separator, and passwords are converted to code page 936 so
// a Chinese password opens the same files in every build.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace zorvanel {

// The code page 936 bytes of a typed password; nothing when it cannot be
// expressed in code page 936 (the job then refuses it).
using PasswordEncoder = std::optional<std::string> (*)(std::string_view typed);

[[nodiscard]] std::optional<std::string> PasswordBytesUnchanged(std::string_view typed);

struct PathConventions {
  char separator;
  bool doubleByteLeads;  // a byte >= 0x80 takes the next byte with it
  Charset charset;
  PasswordEncoder passwordBytes;
};

inline constexpr PathConventions kWindowsPaths{'\\', true, Charset::Cp936, &PasswordBytesUnchanged};

// The running platform's conventions (defined by the platform library): on
// Linux "/" and UTF-8, with passwords converted by Utf8ToCp936.
[[nodiscard]] const PathConventions& NativeConventions();

}  // namespace zorvanel
