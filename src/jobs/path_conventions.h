// PathConventions: how a platform spells paths and texts. Windows texts are
// code page 936 with "\" and double-byte characters whose second byte may be
// 0x5C; Linux texts are UTF-8 with "/", where no byte of a multi-byte
// character can be mistaken for the separator.
#pragma once

#include "jobs/texts.h"

namespace zorvanel {

struct PathConventions {
  char separator;
  bool doubleByteLeads;  // a byte >= 0x80 takes the next byte with it
  Charset charset;
};

inline constexpr PathConventions kWindowsPaths{'\\', true, Charset::Cp936};
inline constexpr PathConventions kPosixPaths{'/', false, Charset::Utf8};

}  // namespace zorvanel
