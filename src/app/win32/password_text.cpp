#include "app/win32/password_text.h"

#include <windows.h>

#include <optional>

#include "platform/windows/code_page_text.h"

namespace zorvanel {

std::wstring ShownPassword(std::string_view bytes) {
  if (std::optional<std::wstring> shown = WideFromCodePage(kCodePage936, bytes, Lacking::Refuse)) return *shown;
  return WideFromCodePage(CP_ACP, bytes, Lacking::StandIn).value_or(std::wstring());
}

std::string StoredPasswordBytes(std::wstring_view typed) {
  if (std::optional<std::string> bytes = CodePageFromWide(kCodePage936, typed, Lacking::Refuse)) return *bytes;
  if (std::optional<std::string> bytes = CodePageFromWide(CP_ACP, typed, Lacking::Refuse)) return *bytes;
  // Neither page holds it: the jobs refuse such a password too; what is
  // kept is code page 936 with its stand-ins.
  return CodePageFromWide(kCodePage936, typed, Lacking::StandIn).value_or(std::string());
}

}  // namespace zorvanel
