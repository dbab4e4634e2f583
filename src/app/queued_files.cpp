/*
 * Builds a tooltip listing a multi-path box's paths under a count line.
 */
#include "app/queued_files.h"

#include <vector>

#include "jobs/path_box.h"

namespace zorvanel {

std::string QueuedFilesTip(std::string_view boxText, Language language) {
  const std::vector<std::string> paths = PathsInBox(boxText);
  // Without a line break the box names one path at most: no tip.
  if (!HoldsLineBreak(boxText) || paths.empty()) return {};
  std::string tip = FormatText(Text::QueuedFiles, language, {std::to_string(paths.size())});
  for (const std::string& path : paths) {
    tip += '\n';
    tip += path;
  }
  return tip;
}

}  // namespace zorvanel
