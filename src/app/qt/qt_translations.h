// QtTranslations: Qt's own words (the file dialogs' titles and buttons, a
// message box's OK) in the window's language, from the translations Qt
// installs beside itself (qt6-translations-l10n on Debian). English is Qt's
// own language and needs none; a language whose file is missing stays English
// in Qt's words alone.
#pragma once

#include <QTranslator>
#include <memory>

#include "texts/texts.h"

namespace zorvanel::qt {

class QtTranslations {
 public:
  QtTranslations() = default;
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;
  ~QtTranslations();

  // Replaces the words installed before; widgets shown are told at once.
  // True when the language has Qt's words now (always for English).
  bool Apply(Language language);

 private:
  void Remove();

  std::unique_ptr<QTranslator> translator_;
};

}  // namespace zorvanel::qt
