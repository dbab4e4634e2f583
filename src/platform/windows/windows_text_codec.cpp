// Text codec on Windows: through UTF-16, code page 936 named explicitly,
// whatever the system's own ANSI code page, and strict both ways: a
// character code page 936 lacks is a failure, never a best-fit look-alike or
// a "?", since a password so altered would key a different cipher. Only the
// older builds' spelling (Utf8ToAnsiCodePage) repeats what their ANSI
// functions did. The UTF-8 taken must be UTF-8 proper: a lone surrogate of
// WTF-8, which spells file names only, is refused as the system's converter
// refuses it.
#include <windows.h>

#include "platform/text_codec.h"
#include "platform/windows/code_page_text.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {

std::optional<std::string> Utf8ToCp936(std::string_view utf8) {
  if (!IsStrictUtf8(utf8)) return std::nullopt;
  return CodePageFromWide(kCodePage936, WideFromUtf8(utf8), Lacking::Refuse);
}

std::optional<std::string> Utf8ToAnsiCodePage(std::string_view utf8) {
  if (!IsStrictUtf8(utf8)) return std::nullopt;
  return CodePageFromWide(CP_ACP, WideFromUtf8(utf8), Lacking::StandIn);
}

std::optional<std::string> AnsiCodePageToUtf8(std::string_view bytes) {
  const std::optional<std::wstring> wide = WideFromCodePage(CP_ACP, bytes, Lacking::StandIn);
  if (!wide) return std::nullopt;
  return Utf8FromWide(*wide);
}

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) {
  const std::optional<std::wstring> wide = WideFromCodePage(kCodePage936, cp936, Lacking::Refuse);
  if (!wide) return std::nullopt;
  return Utf8FromWide(*wide);
}

}  // namespace zorvanel
