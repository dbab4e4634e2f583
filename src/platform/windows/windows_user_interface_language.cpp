#include <windows.h>

#include "platform/user_interface_language.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {

std::optional<std::string> UserInterfaceLanguage() {
  const LANGID language = ::GetUserDefaultUILanguage();
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (::LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
    return Utf8FromWide(name);
  }
  // A language without a locale name still tells Chinese from the rest.
  return PRIMARYLANGID(language) == LANG_CHINESE ? "zh" : "und";
}

}  // namespace zorvanel
