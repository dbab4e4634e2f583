// PathConventions: how a platform spells paths. Paths inside the program are
// UTF-8 on every platform (Windows converts to UTF-16 only at its API), where
// no byte of a multi-byte character can be mistaken for a separator: "\" on
// Windows, "/" on Linux.
#pragma once

#include <string>
#include <string_view>

#include "platform/name_key.h"

namespace zorvanel {

struct PathConventions {
  char separator;
  // The spelling under which the file system takes two names to be one;
  // none where names are compared byte for byte.
  std::string (*nameKey)(std::string_view path) = nullptr;
};

inline constexpr PathConventions kWindowsPaths{'\\', &CaseBlindNameKey};

// The running platform's conventions (defined by the platform library):
// kWindowsPaths on Windows; "/" on Linux.
[[nodiscard]] const PathConventions& NativeConventions();

}  // namespace zorvanel
