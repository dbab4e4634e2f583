// Text codec on Windows: through UTF-16 with the system's converters, code
// page 936 named explicitly, whatever the system's own ANSI code page, and
// strict both ways: a character code page 936 lacks is a failure, never a
// best-fit look-alike or a "?", since a password so altered would key a
// different cipher. Only the older builds' spelling (Utf8ToAnsiCodePage)
// repeats what their ANSI functions did.
#include <windows.h>

#include <climits>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr UINT kCodePage936 = 936;

std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int inputLength = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inputLength, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), inputLength, wide.data(), length) !=
      length) {
    return std::nullopt;
  }
  return wide;
}

// UTF-8 takes WC_ERR_INVALID_CHARS and no default-character check; code page
// 936 takes WC_NO_BEST_FIT_CHARS and reports any default character used.
std::optional<std::string> FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return std::string();
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const bool toUtf8 = codePage == CP_UTF8;
  const DWORD flags = toUtf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int inputLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultReport = toUtf8 ? nullptr : &usedDefault;
  const int length =
      ::WideCharToMultiByte(codePage, flags, wide.data(), inputLength, nullptr, 0, nullptr, usedDefaultReport);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(codePage, flags, wide.data(), inputLength, bytes.data(), length, nullptr,
                            usedDefaultReport) != length ||
      usedDefault) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8) {
  const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  return FromWide(kCodePage936, *wide);
}

std::optional<std::string> Utf8ToAnsiCodePage(std::string_view utf8) {
  const std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  if (wide->empty()) return std::string();
  if (wide->size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int inputLength = static_cast<int>(wide->size());
  const int length = ::WideCharToMultiByte(CP_ACP, 0, wide->data(), inputLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_ACP, 0, wide->data(), inputLength, bytes.data(), length, nullptr, nullptr) != length) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) {
  const std::optional<std::wstring> wide = ToWide(kCodePage936, cp936);
  if (!wide) return std::nullopt;
  return FromWide(CP_UTF8, *wide);
}

}  // namespace zorvanel
