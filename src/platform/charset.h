// Charset: the two encodings texts come in. Windows programs speak code page
// 936 bytes through the ANSI API; Linux speaks UTF-8.
#pragma once

namespace zorvanel {

enum class Charset { Utf8, Cp936 };

}  // namespace zorvanel
