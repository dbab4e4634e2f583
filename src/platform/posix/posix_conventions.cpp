#include "platform/path_conventions.h"
#include "platform/text_codec.h"

namespace zorvanel {

// Linux paths are UTF-8 with "/"; a typed password is converted to code page
// 936 so it opens the same files as on Windows.
const PathConventions& NativeConventions() {
  static constexpr PathConventions kPosixPaths{'/', false, Charset::Utf8, &Utf8ToCp936};
  return kPosixPaths;
}

}  // namespace zorvanel
