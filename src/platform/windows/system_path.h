// SystemPath: a path of the program (UTF-8, or WTF-8 for a name holding a
// lone surrogate) as the wide-character file functions take it: absolute, made
// so by GetFullPathNameW against the current folder, and in the "\\?\" form
// ("\\?\UNC\server\share\..." for a share), which lifts the limit of 260
// characters on a whole path. Device paths ("\\.\pipe\...", "NUL") stay as
// the system spells them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

// Nothing for an empty path, for bytes that do not convert to UTF-16 without
// loss (no "?" ever stands in for a character), or when the system cannot make
// the path absolute.
[[nodiscard]] std::optional<std::wstring> SystemPath(std::string_view path);

// The NT form of a SystemPath ("\??\C:\..."), as renaming an open file takes it.
[[nodiscard]] std::wstring NtPathOf(const std::wstring& systemPath);

// Where the folders of a SystemPath begin: the length of "\\?\C:\" or of
// "\\?\UNC\server\share\"; 0 for any other form.
[[nodiscard]] std::size_t RootLength(std::wstring_view systemPath);

// The folder part of a SystemPath without its last separator; empty when the
// path names a root or has no folder part.
[[nodiscard]] std::wstring ParentOf(const std::wstring& systemPath);

// The last component of a SystemPath.
[[nodiscard]] std::wstring_view NameOf(std::wstring_view systemPath);

}  // namespace zorvanel
