#include "app/win32/password_text.h"

#include <windows.h>

#include <optional>

namespace zorvanel {
namespace {

constexpr UINT kCodePage936 = 936;

std::optional<std::wstring> Decoded(UINT codePage, DWORD flags, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
  return wide;
}

// Nothing when the page lacks a character of the text.
std::optional<std::string> Encoded(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL lacking = FALSE;
  const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lacking);
  if (length <= 0 || lacking) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring ShownPassword(std::string_view bytes) {
  if (std::optional<std::wstring> shown = Decoded(kCodePage936, MB_ERR_INVALID_CHARS, bytes)) return *shown;
  return Decoded(CP_ACP, 0, bytes).value_or(std::wstring());
}

std::string StoredPasswordBytes(std::wstring_view typed) {
  if (std::optional<std::string> bytes = Encoded(kCodePage936, typed)) return *bytes;
  if (std::optional<std::string> bytes = Encoded(CP_ACP, typed)) return *bytes;
  // Neither page holds it: the jobs refuse such a password too; what is
  // kept is code page 936 with its stand-ins.
  const int size = static_cast<int>(typed.size());
  const int length = WideCharToMultiByte(kCodePage936, 0, typed.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(kCodePage936, 0, typed.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace zorvanel
