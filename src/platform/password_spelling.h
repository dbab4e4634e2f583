// PasswordSpelling: which bytes a typed password (UTF-8) is keyed with in the
// compatible format. Every build keys with its code page 936 bytes, named
// explicitly whatever the system's own code page, so a Chinese password opens
// the same files in every build, the older Chinese Windows builds included.
// The Windows builds before Unicode keyed with the system's ANSI code page
// instead, so é was E9 on an English Windows where it is A8 A6 in code page
// 936: that spelling is tried second when the first meets the wrong password.
// The strong format keys with the UTF-8 text itself and needs neither.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace zorvanel {

// The bytes of a typed password; nothing when the spelling cannot express it.
using PasswordEncoder = std::optional<std::string> (*)(std::string_view typed);

struct PasswordSpelling {
  PasswordEncoder current = &Utf8ToCp936;
  // None where every build keyed with code page 936 (Linux).
  PasswordEncoder older = nullptr;
};

inline constexpr PasswordSpelling kWindowsPasswordSpelling{&Utf8ToCp936, &Utf8ToAnsiCodePage};

// The running platform's spelling (defined by the platform library):
// kWindowsPasswordSpelling on Windows, code page 936 alone on Linux.
[[nodiscard]] const PasswordSpelling& NativePasswordSpelling();

}  // namespace zorvanel
