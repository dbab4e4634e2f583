// StrongCost choice: the cost new strong files are written with. The default
// is 3 passes over 256 MiB. Tests set a cheaper one through the environment
// variable ZORVANEL_TEST_ARGON2 ("PASSES,KIB", e.g. "1,8192"), honoured only
// within the limits a reader takes, so no build can be made to write a file
// it would not open; nothing else changes it.
#pragma once

#include "strong/strong_layout.h"

namespace zorvanel {

// 3 passes, 256 MiB (libsodium's "moderate").
[[nodiscard]] StrongCost DefaultStrongCost();

// The cost a new file gets in this process: the default, or the test's.
[[nodiscard]] StrongCost WritingCost();

}  // namespace zorvanel
