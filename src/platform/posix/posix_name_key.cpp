/*
 * Uppercases ASCII letters byte by byte; other bytes, multibyte UTF-8 included, stay as they are.
 */
#include "platform/name_key.h"

namespace zorvanel {

std::string CaseBlindNameKey(std::string_view utf8) {
  std::string key(utf8);
  for (char& byte : key) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return key;
}

}  // namespace zorvanel
