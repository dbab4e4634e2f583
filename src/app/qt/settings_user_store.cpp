#include "settings_user_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <memory>

#include "qt_text.h"

namespace zorvanel::qt {

namespace {

// A fresh object per operation, so every call sees the file as it is now.
std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zorvanel"),
                                     QStringLiteral("zorvanel"));
}

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// Narrows the mode of an existing file or folder to the owner's bits.
void KeepPrivate(const QByteArray& path, mode_t mode) {
  struct stat status {};
  if (::stat(path.constData(), &status) != 0) return;
  if ((status.st_mode & 07777) != mode) ::chmod(path.constData(), mode);
}

// Before QSettings writes: the folder and the file exist and are private, so
// the password is never in a file, temporary or final, that others can reach.
// QSettings keeps the mode of the file it replaces.
void PrepareToWrite(const QString& fileName) {
  const QFileInfo folderInfo(QFileInfo(fileName).absolutePath());
  QDir().mkpath(folderInfo.absolutePath());  // the configuration folder above ours, as usual
  const QByteArray folder = QFile::encodeName(folderInfo.absoluteFilePath());
  const QByteArray file = QFile::encodeName(fileName);
  ::mkdir(folder.constData(), kPrivateFolder);
  KeepPrivate(folder, kPrivateFolder);
  const int created = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, kPrivateFile);
  if (created >= 0) ::close(created);
  KeepPrivate(file, kPrivateFile);
}

// A file written by an earlier build, or by hand, may be wider: made private
// whenever it is used.
std::unique_ptr<QSettings> PrivateSettings() {
  std::unique_ptr<QSettings> settings = UserSettings();
  KeepPrivate(QFile::encodeName(settings->fileName()), kPrivateFile);
  return settings;
}

}  // namespace

bool SettingsUserStore::ValueExists() { return PrivateSettings()->contains(valuePath_); }

std::string SettingsUserStore::ReadValue() {
  const QVariant value = PrivateSettings()->value(valuePath_);
  if (value.typeId() != QMetaType::QString) return {};
  return ToUtf8(value.toString());
}

bool SettingsUserStore::WriteValue(std::string_view text) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  PrepareToWrite(settings->fileName());
  settings->setValue(valuePath_, FromUtf8(text));
  settings->sync();
  KeepPrivate(QFile::encodeName(settings->fileName()), kPrivateFile);
  return settings->status() == QSettings::NoError;
}

bool SettingsUserStore::DeleteValue() {
  const std::unique_ptr<QSettings> settings = PrivateSettings();
  const QString key = valuePath_;
  const bool existed = settings->contains(key);
  settings->remove(key);
  settings->sync();
  return existed && settings->status() == QSettings::NoError;
}

}  // namespace zorvanel::qt
