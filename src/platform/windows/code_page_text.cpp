/*
 * Converts between a code page's bytes and UTF-16, each way in two calls: the first, with no
 * output buffer, asks for the length, and the second fills a buffer of exactly that size; a
 * different count from the second fails the conversion. Lacking::Refuse turns on the system's
 * strict checks, while StandIn lets its substitutions through.
 */
#include "platform/windows/code_page_text.h"

#include <climits>

namespace zorvanel {

std::optional<std::wstring> WideFromCodePage(UINT codePage, std::string_view bytes, Lacking lacking) {
  if (bytes.empty()) return std::wstring();
  // The system calls take int lengths, so longer input is refused rather than cut short.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const DWORD flags = lacking == Lacking::Refuse ? MB_ERR_INVALID_CHARS : 0;
  const int inputLength = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(codePage, flags, bytes.data(), inputLength, nullptr, 0);
  // Zero signals failure, including invalid bytes under MB_ERR_INVALID_CHARS; empty input was
  // answered above.
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(codePage, flags, bytes.data(), inputLength, wide.data(), length) != length) {
    return std::nullopt;
  }
  return wide;
}

// Refusing, no best-fit look-alike is taken and the system reports whether
// it used its default character.
std::optional<std::string> CodePageFromWide(UINT codePage, std::wstring_view wide, Lacking lacking) {
  if (wide.empty()) return std::string();
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const bool refuse = lacking == Lacking::Refuse;
  const DWORD flags = refuse ? WC_NO_BEST_FIT_CHARS : 0;
  const int inputLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultReport = refuse ? &usedDefault : nullptr;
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

}  // namespace zorvanel
