#include "settings_user_store.h"

#include <QSettings>
#include <QVariant>
#include <memory>

#include "qt_text.h"

namespace zorvanel::qt {

namespace {

constexpr auto kValuePath = "software/qoxtv/password";

// A fresh object per operation, so every call sees the file as it is now.
std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zorvanel"),
                                     QStringLiteral("zorvanel"));
}

}  // namespace

bool SettingsUserStore::ValueExists() { return UserSettings()->contains(QString::fromLatin1(kValuePath)); }

std::string SettingsUserStore::ReadValue() {
  const QVariant value = UserSettings()->value(QString::fromLatin1(kValuePath));
  if (value.typeId() != QMetaType::QString) return {};
  return ToUtf8(value.toString());
}

bool SettingsUserStore::WriteValue(std::string_view text) {
  const std::unique_ptr<QSettings> settings = UserSettings();
  settings->setValue(QString::fromLatin1(kValuePath), FromUtf8(text));
  settings->sync();
  return settings->status() == QSettings::NoError;
}

bool SettingsUserStore::DeleteValue() {
  const std::unique_ptr<QSettings> settings = UserSettings();
  const QString key = QString::fromLatin1(kValuePath);
  const bool existed = settings->contains(key);
  settings->remove(key);
  settings->sync();
  return existed && settings->status() == QSettings::NoError;
}

}  // namespace zorvanel::qt
