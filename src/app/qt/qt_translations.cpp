#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace zorvanel::qt {
namespace {

// Qt's translation of a language, by the name its files carry; none for the
// language Qt is written in.
QString QtBaseFileOf(Language language) {
  switch (language) {
    case Language::Chinese:
      return QStringLiteral("qtbase_zh_CN");
    case Language::English:
      break;
  }
  return {};
}

}  // namespace

QtTranslations::~QtTranslations() { Remove(); }

bool QtTranslations::Apply(Language language) {
  Remove();
  const QString file = QtBaseFileOf(language);
  if (file.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  return true;
}

void QtTranslations::Remove() {
  if (translator_ == nullptr) return;
  QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
}

}  // namespace zorvanel::qt
