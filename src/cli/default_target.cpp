#include "cli/default_target.h"

#include "jobs/output_namer.h"

namespace zorvanel {

std::string DefaultTarget(std::string_view source, Text prefix, const PathConventions& conventions) {
  const std::string name = FileNamePart(source, conventions);
  // The folder is kept exactly as spelled, separator included, so "/x" and
  // "C:\x" keep their roots and a bare name stays in the current folder.
  std::string target(source.substr(0, source.size() - name.size()));
  target += SuggestedName(name, prefix, conventions.charset);
  return target;
}

}  // namespace zorvanel
