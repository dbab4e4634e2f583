// Charset: the two encodings texts come in. The programs speak UTF-8 on
// every platform; code page 936 is what passwords are keyed with and what
// the older Windows builds spoke.
#pragma once

namespace zorvanel {

enum class Charset { Utf8, Cp936 };

}  // namespace zorvanel
