#include "jobs/output_namer.h"

namespace zorvanel {
namespace {

// The filter's one entry and the default extension, both "*" + extension.
void SetExtension(FileDialogSettings& dialog, std::string_view extension) {
  const std::string pattern = "*" + std::string(extension);
  dialog.filter = pattern + "|" + pattern;
  dialog.defaultExtension = pattern;
}

}  // namespace

void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, const PathConventions& conventions) {
  SetExtension(dialog, extension);
  dialog.initialFolder = FolderPart(path, conventions);
  dialog.fileName = SuggestedName(FileNamePart(path, conventions), prefix);
}

void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, FileFormat format, const PathConventions& conventions) {
  const std::string name = FileNamePart(path, conventions);
  if (format == FileFormat::Compatible || (prefix == Text::DecryptedPrefix && !HasStrongSuffix(name))) {
    prepareSaveDialog(dialog, extension, path, prefix, conventions);
    return;
  }
  dialog.initialFolder = FolderPart(path, conventions);
  if (prefix == Text::EncryptedPrefix) {
    SetExtension(dialog, kStrongSuffix);
    dialog.fileName = EncryptedName(name, format);
    return;
  }
  // NAME.zvn gives NAME, with NAME's own extension: the dialog then has no
  // reason to add one, and never offers the source's own name.
  dialog.fileName = DecryptedName(name, format);
  SetExtension(dialog, ExtensionPart(dialog.fileName, conventions));
}

}  // namespace zorvanel
