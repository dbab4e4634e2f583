#include "platform/path_conventions.h"

namespace zorvanel {

// Windows paths and passwords are code page 936 bytes already.
const PathConventions& NativeConventions() { return kWindowsPaths; }

}  // namespace zorvanel
