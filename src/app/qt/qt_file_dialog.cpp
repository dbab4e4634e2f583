#include "qt_file_dialog.h"

#include <algorithm>

#include "dialog_filter.h"
#include "qt_text.h"

namespace zorvanel::qt {

namespace {

void ApplyFilter(QFileDialog& dialog, const FileDialogSettings& settings) {
  const QStringList filters = QtNameFilters(settings.filter);
  if (filters.isEmpty()) return;
  dialog.setNameFilters(filters);
  const qsizetype selected = std::clamp<qsizetype>(settings.initialFilter, 0, filters.size() - 1);
  dialog.selectNameFilter(filters[selected]);
}

}  // namespace

QFileDialog* NewFileDialog(const FileDialogSettings& settings, DialogKind kind, QWidget* owner) {
  auto* dialog = new QFileDialog(owner, FromUtf8(settings.title));
  const bool save = kind == DialogKind::Save;
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  ApplyFilter(*dialog, settings);
  if (!settings.initialFolder.empty()) dialog->setDirectory(FromUtf8(settings.initialFolder));
  dialog->setDefaultSuffix(QtDefaultSuffix(settings.defaultExtension));
  if (!settings.fileName.empty()) dialog->selectFile(FromUtf8(settings.fileName));
  return dialog;
}

QFileDialog* NewFolderDialog(std::string_view title, const std::string& folder, QWidget* owner) {
  auto* dialog = new QFileDialog(owner, FromUtf8(title));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  if (!folder.empty()) dialog->setDirectory(FromUtf8(folder));
  return dialog;
}

std::optional<std::string> ChosenPath(const QFileDialog& dialog, int result) {
  if (result != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return ToUtf8(files.front());
}

}  // namespace zorvanel::qt
