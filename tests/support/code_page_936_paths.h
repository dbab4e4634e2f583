// How the older Windows builds spelled paths and texts: code page 936 bytes
// with "\" as separator, a byte of 0x80 or more taking the next one with it,
// so that a second byte 0x5C is no separator. The path rules still handle
// that spelling; the tests that hold them to it use these conventions.
#pragma once

#include "platform/path_conventions.h"

namespace zorvanel {

inline constexpr PathConventions kCodePage936Paths{'\\', true, Charset::Cp936, &PasswordBytesUnchanged};

}  // namespace zorvanel
