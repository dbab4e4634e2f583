/*
 * Turns handed file names into the path box's new text, or into a refusal that names the first
 * name holding a line break, shown escaped.
 */
#include "app/handed_names.h"

#include <algorithm>

#include "engine/printable_path.h"
#include "jobs/path_box.h"

namespace zorvanel {

HandedNames TakeHandedNames(const std::vector<std::string>& names, const PathConventions& conventions,
                            Language language) {
  const auto refused = std::find_if(names.begin(), names.end(), NameHoldsLineBreak);
  if (refused != names.end()) {
    return {std::nullopt, FormatText(Text::NameHoldsLineBreak, language,
                                     {PrintablePath(*refused, conventions)})};
  }
  // Refusal is checked first; an empty list then leaves the box as it is.
  if (names.empty()) return {};
  return {PathBoxText(names), std::nullopt};
}

}  // namespace zorvanel
