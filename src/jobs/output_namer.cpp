#include "jobs/output_namer.h"

namespace zorvanel {

void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, const PathConventions& conventions) {
  const std::string pattern = "*" + std::string(extension);
  dialog.filter = pattern + "|" + pattern;
  dialog.defaultExtension = pattern;
  dialog.initialFolder = FolderPart(path, conventions);
  dialog.fileName = SuggestedName(FileNamePart(path, conventions), prefix, conventions.charset);
}

}  // namespace zorvanel
