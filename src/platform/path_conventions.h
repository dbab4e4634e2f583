// PathConventions: how a platform spells paths and texts, and which bytes a
// typed password is digested and keyed with. Texts inside the program are
// UTF-8 on every platform (Windows converts to UTF-16 only at its API), where
// no byte of a multi-byte character can be mistaken for a separator: "\" on
// Windows, "/" on Linux. A typed password is converted to code page 936, named
// explicitly whatever the system's own code page, so a Chinese password opens
// the same files in every build, the older Chinese Windows builds included.
//
// The older Windows builds spelled every text in code page 936, where a byte
// of 0x80 or more takes the next one with it (doubleByteLeads); the path rules
// still know that spelling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/name_key.h"
#include "platform/text_codec.h"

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
  // The bytes an older build keyed the same typed text with, where they may
  // differ: tried once more when passwordBytes meet the wrong password. None
  // where every build keyed with code page 936 (Linux).
  PasswordEncoder olderPasswordBytes = nullptr;
  // The spelling under which the file system takes two names to be one;
  // none where names are compared byte for byte.
  std::string (*nameKey)(std::string_view path) = nullptr;
};

// The Windows builds before Unicode keyed with the system's ANSI code page.
inline constexpr PathConventions kWindowsPaths{'\\', false, Charset::Utf8, &Utf8ToCp936, &Utf8ToAnsiCodePage,
                                               &CaseBlindNameKey};

// The running platform's conventions (defined by the platform library):
// kWindowsPaths on Windows; "/" and UTF-8 on Linux, passwords alike.
[[nodiscard]] const PathConventions& NativeConventions();

}  // namespace zorvanel
