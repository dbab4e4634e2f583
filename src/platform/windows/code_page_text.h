// Code page text: bytes in one of the system's code pages (936, the ANSI code
// page) as UTF-16 and back, through MultiByteToWideChar and
// WideCharToMultiByte, the one place either is called. UTF-8 is no code page
// here: it goes through WideFromUtf8 and Utf8FromWide (wide_text.h), which
// keep a file name's lone surrogate.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

inline constexpr UINT kCodePage936 = 936;

// What becomes of what the other side cannot spell.
enum class Lacking {
  Refuse,   // the conversion fails: never a "?" or a best-fit look-alike
  StandIn,  // the system's stand-in takes its place, as the ANSI functions did
};

// REQUIRES (both): codePage is neither CP_UTF8 nor CP_UTF7.
// An empty text converts to an empty one. Nothing when the conversion fails,
// or with Lacking::Refuse when anything is lacking on the other side (bytes
// that are no character of the page; a character the page has no code for).
[[nodiscard]] std::optional<std::wstring> WideFromCodePage(UINT codePage, std::string_view bytes, Lacking lacking);
[[nodiscard]] std::optional<std::string> CodePageFromWide(UINT codePage, std::wstring_view wide, Lacking lacking);

}  // namespace zorvanel
