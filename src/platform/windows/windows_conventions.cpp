#include "platform/path_conventions.h"

namespace zorvanel {

// Windows paths are UTF-8 inside the program and UTF-16 at the API; a typed
// password is converted to code page 936.
const PathConventions& NativeConventions() { return kWindowsPaths; }

}  // namespace zorvanel
