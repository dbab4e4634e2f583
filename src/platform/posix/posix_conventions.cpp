#include "platform/password_spelling.h"
#include "platform/path_conventions.h"

namespace zorvanel {

// Linux paths are UTF-8 with "/".
const PathConventions& NativeConventions() {
  static constexpr PathConventions kPosixPaths{'/'};
  return kPosixPaths;
}

// Every Linux build keyed with code page 936, so a password opens the same
// files as on Windows.
const PasswordSpelling& NativePasswordSpelling() {
  static constexpr PasswordSpelling kPosixSpelling{};
  return kPosixSpelling;
}

}  // namespace zorvanel
