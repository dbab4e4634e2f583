#include "qt_file_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dialog_filter.h"
#include "qt_text.h"

namespace zorvanel::qt {

namespace {

// A folder dialog that also takes the name of a folder that does not exist
// yet, typed into its name field, as the command line's -t takes one: the run
// makes it (and any folder missing on the way) when it names the first output
// there. Qt's own dialog refuses such a name and keeps its choose button
// disabled while the name field holds one; this one accepts it when the
// nearest folder on the way that exists is a folder. Where the platform shows
// a dialog of its own, that dialog's rules apply.
class FolderChooser final : public QFileDialog {
 public:
  FolderChooser(QWidget* owner, const QString& title) : QFileDialog(owner, title) {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    if (QPushButton* choose = chooseButton()) choose->installEventFilter(this);
  }

  void accept() override {
    if (namesNewFolder()) return QDialog::accept();
    QFileDialog::accept();
  }

 protected:
  // Qt disables the choose button for a name that does not exist; enabled
  // again at once, it stays usable for a new folder's name.
  bool eventFilter(QObject* watched, QEvent* event) override {
    QPushButton* choose = chooseButton();
    if (watched == choose && event->type() == QEvent::EnabledChange && !choose->isEnabled() && namesNewFolder()) {
      choose->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
  }

 private:
  [[nodiscard]] QPushButton* chooseButton() const {
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons != nullptr ? buttons->button(QDialogButtonBox::Open) : nullptr;
  }

  // Whether the name field names one path that does not exist and whose
  // nearest existing folder on the way is a folder.
  [[nodiscard]] bool namesNewFolder() const {
    auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameField == nullptr || nameField->text().isEmpty()) return false;
    const QStringList chosen = selectedFiles();
    if (chosen.size() != 1) return false;
    QFileInfo path(chosen.front());
    if (path.exists() || path.isSymLink()) return false;
    while (!path.exists()) {
      const QString parent = path.absolutePath();
      if (parent == path.absoluteFilePath()) return false;
      path = QFileInfo(parent);
    }
    return path.isDir();
  }
};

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
  auto* dialog = new FolderChooser(owner, FromUtf8(title));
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
