// Qt file dialog: a QFileDialog made from stored FileDialogSettings. A save
// dialog asks before an existing file is replaced; an open dialog accepts only
// an existing file.
#pragma once

#include <QFileDialog>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "jobs/file_dialog.h"

namespace zorvanel::qt {

enum class DialogKind { Open, Save };

// A new dialog, not yet shown; the caller owns it (or its owner does).
[[nodiscard]] QFileDialog* NewFileDialog(const FileDialogSettings& settings, DialogKind kind, QWidget* owner);

// A new dialog that chooses a folder, starting at folder (empty: the current
// folder): an existing one, or a new one's name typed into it, which the run
// makes. Not yet shown; the caller owns it (or its owner does).
[[nodiscard]] QFileDialog* NewFolderDialog(std::string_view title, const std::string& folder, QWidget* owner);

// The full path the user chose in a finished dialog; nothing on cancel.
[[nodiscard]] std::optional<std::string> ChosenPath(const QFileDialog& dialog, int result);

}  // namespace zorvanel::qt
