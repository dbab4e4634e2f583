#include "platform/password_spelling.h"
#include "platform/path_conventions.h"

namespace zorvanel {

// Windows paths are UTF-8 inside the program and UTF-16 at the API.
const PathConventions& NativeConventions() { return kWindowsPaths; }

const PasswordSpelling& NativePasswordSpelling() { return kWindowsPasswordSpelling; }

}  // namespace zorvanel
