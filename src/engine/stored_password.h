// StoredPassword: the form in which a window remembers a password between
// runs. The store keeps the password's code page 936 bytes, the bytes the
// compatible files are keyed with, so the same stored text means the same
// password on every desktop. A password code page 936 cannot hold is not
// remembered (the window says so): any other form would restore as another
// password. Values older builds stored are shown as they meant them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// The bytes to store for a typed password (UTF-8); nothing when code page
// 936 lacks one of its characters.
[[nodiscard]] std::optional<std::string> StoredPasswordBytes(std::string_view typed);

// The text (UTF-8) the boxes show for stored bytes: code page 936; else, as
// an older Windows build stored a password code page 936 lacked, the
// system's ANSI code page; else, as an older Linux build stored it, UTF-8.
[[nodiscard]] std::string ShownStoredPassword(std::string_view stored);

}  // namespace zorvanel
