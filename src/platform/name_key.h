// NameKey: the spelling under which Windows file systems take two names to be
// one. They ignore the case of every script (Д.txt and д.txt are one file),
// so a run that plans outputs by name alone must compare these keys to see,
// before any work, that two sources would end in the same output.
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

// Every letter of the UTF-8 path upper-cased as Windows does it. Built for
// Linux, the letters of ASCII only: enough where Windows' conventions are
// tried out away from Windows.
[[nodiscard]] std::string CaseBlindNameKey(std::string_view utf8);

}  // namespace zorvanel
