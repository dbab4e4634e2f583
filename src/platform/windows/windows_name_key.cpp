// The case of names folded by the system's own upper-casing with no locale's
// special rules, the closest the API comes to the table NTFS compares with.
#include <windows.h>

#include <climits>

#include "platform/name_key.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {

std::string CaseBlindNameKey(std::string_view utf8) {
  std::wstring wide = WideFromUtf8(utf8);
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return std::string(utf8);
  const int length = static_cast<int>(wide.size());
  std::wstring upper(wide.size(), L'\0');
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(), length, nullptr,
                      nullptr, 0) != length) {
    return std::string(utf8);
  }
  return Utf8FromWide(upper);
}

}  // namespace zorvanel
