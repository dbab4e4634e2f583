// OutputNamer: derives the save dialog's settings from a source path: filter
// and default extension from its extension, its folder, and the suggested
// name (see engine/path_names.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/file_format.h"
#include "engine/path_names.h"
#include "jobs/file_dialog.h"
#include "platform/path_conventions.h"
#include "texts/texts.h"

namespace zorvanel {

// Writes filter, default extension, initial folder and suggested file name.
void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, const PathConventions& conventions);

// The same for a file in format (of the output when encrypting, of the source
// when decrypting). Encrypting in the strong format: filter and default
// extension ".zvn", name NAME.zvn. Decrypting a strong NAME.zvn: filter and
// default extension of NAME's own extension, name NAME (so the dialog never
// adds ".zvn" back, nor offers the source itself). Otherwise the compatible
// settings above, from extension.
void prepareSaveDialog(FileDialogSettings& dialog, std::string_view extension, std::string_view path,
                       Text prefix, FileFormat format, const PathConventions& conventions);

}  // namespace zorvanel
