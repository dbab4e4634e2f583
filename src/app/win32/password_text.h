// Password text: the remembered password is stored as the bytes files are
// keyed with, code page 936; the boxes show UTF-16. An older build on a
// Windows of another code page stored its ANSI bytes instead, which code page
// 936 may not read: those are shown through the system's ANSI page. Either
// way the window keeps the stored bytes beside the boxes, so a restored
// password is used exactly as it was stored.
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

// How the boxes show stored password bytes.
[[nodiscard]] std::wstring ShownPassword(std::string_view bytes);

// The bytes a typed password is stored as: code page 936, or the system's
// ANSI page when code page 936 lacks one of its characters.
[[nodiscard]] std::string StoredPasswordBytes(std::wstring_view typed);

}  // namespace zorvanel
