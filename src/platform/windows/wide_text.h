// Wide text: the one place where the UTF-8 inside the program meets the
// UTF-16 of the Windows API. NTFS names are sequences of 16-bit units that
// need not pair up, so a lone surrogate travels as its three-byte UTF-8 form
// (WTF-8) and comes back unchanged: every name the system lists can be opened
// again, even one no Unicode text can spell.
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

// UTF-16 units as UTF-8; an unpaired surrogate becomes its three-byte form.
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);

// UTF-8 (with WTF-8's lone surrogates) as UTF-16 units. Bytes that are not
// UTF-8 at all become U+FFFD each, so that no text is ever cut short; callers
// that must not guess check IsWideConvertible first.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view utf8);

// True when every byte belongs to a UTF-8 (or WTF-8 surrogate) sequence, so
// WideFromUtf8 loses nothing.
[[nodiscard]] bool IsWideConvertible(std::string_view utf8);

// True for UTF-8 proper: IsWideConvertible, and no lone surrogate among the
// characters (the system's own converter refuses them too).
[[nodiscard]] bool IsStrictUtf8(std::string_view utf8);

}  // namespace zorvanel
