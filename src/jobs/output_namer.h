// OutputNamer: derives the save dialog's settings from a source path: filter
// and default extension from its extension, its folder, and a suggested name
// carrying "已加密_" or "已解密_" (exchanged, never doubled).
#pragma once

#include <string>
#include <string_view>

#include "jobs/file_dialog.h"
#include "platform/path_conventions.h"
#include "jobs/texts.h"

namespace zorvanel {

// The text from the last "." of the last path component, dot included; empty if none.
[[nodiscard]] std::string ExtensionPart(std::string_view path, const PathConventions& conventions);
// The part after the last separator (the whole path when there is none).
[[nodiscard]] std::string FileNamePart(std::string_view path, const PathConventions& conventions);
// The part before the last separator; empty when there is none or it is first.
[[nodiscard]] std::string FolderPart(std::string_view path, const PathConventions& conventions);
// prefix + name, with a leading "已加密_" or "已解密_" of name replaced by prefix.
// REQUIRES: prefix is Text::EncryptedPrefix or Text::DecryptedPrefix.
[[nodiscard]] std::string SuggestedName(std::string_view name, Text prefix, Charset charset);

// Writes filter, default extension, initial folder and suggested file name.
void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, const PathConventions& conventions);

}  // namespace zorvanel
