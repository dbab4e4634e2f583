// OutputNamer: derives the save dialog's settings from a source path: filter
// and default extension from its extension, its folder, and the suggested
// name (see engine/path_names.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/path_names.h"
#include "jobs/file_dialog.h"
#include "platform/path_conventions.h"
#include "texts/texts.h"

namespace zorvanel {

// Writes filter, default extension, initial folder and suggested file name.
void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, const PathConventions& conventions);

}  // namespace zorvanel
