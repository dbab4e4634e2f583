#include "app/queued_files.h"

#include <vector>

#include "jobs/files_job.h"

namespace zorvanel {

std::string QueuedFilesTip(std::string_view boxText, Charset charset, Language language) {
  const std::vector<std::string> paths = PathsInBox(boxText);
  if (boxText.find_first_of("\r\n") == std::string_view::npos || paths.empty()) return {};
  std::string tip = FormatText(Text::QueuedFiles, charset, language, {std::to_string(paths.size())});
  for (const std::string& path : paths) {
    tip += '\n';
    tip += path;
  }
  return tip;
}

}  // namespace zorvanel
