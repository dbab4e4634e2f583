// HandedNames: file names handed to a window from outside (its arguments, the
// file managers' list, a drop, the browse dialog) and what the path box takes
// from them. One name goes in as it is, several one per line. A name holding
// CR or LF is refused whole, the others with it: the box lists paths one per
// line, so such a name would come back as several paths, the later ones any
// path at all, and the window would work on a file nobody chose.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/path_conventions.h"
#include "texts/texts.h"

namespace zorvanel {

struct HandedNames {
  // The path box's new text; nothing when it keeps what it holds.
  std::optional<std::string> pathBox;
  // The message that says which name was refused (shown escaped, as
  // zorvanel-cli shows names); nothing when every name was taken.
  std::optional<std::string> refusal;
};

// The names in the order given; none gives nothing. The refusal is in the
// given language.
[[nodiscard]] HandedNames TakeHandedNames(const std::vector<std::string>& names, const PathConventions& conventions,
                                          Language language);

}  // namespace zorvanel
