/*
 * Converts the Windows-form filter string and default extension kept in the settings into what a
 * Qt file dialog takes. QtNameFilters splits the filter at "|" into description and pattern pairs
 * and rewrites each pattern list through QtPatterns. QtDefaultSuffix strips leading stars and dots
 * from the extension.
 */
#include "dialog_filter.h"

namespace zorvanel::qt {

namespace {

// Windows separates patterns with ";", Qt with spaces; and on Windows "*.*"
// also matches names without a dot, which for Qt is "*".
QString QtPatterns(const QString& windowsPatterns) {
  QStringList patterns;
  for (const QString& pattern : windowsPatterns.split(u';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    patterns.append(trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
  }
  return patterns.join(u' ');
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
  const QString text = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()));
  const QStringList items = text.trimmed().split(u'|');
  QStringList entries;
  // Takes two items per step and stops before a lone last item. For example,
  // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*)".
  for (qsizetype index = 0; index + 1 < items.size(); index += 2) {
    entries.append(QStringLiteral("%1 (%2)").arg(items[index], QtPatterns(items[index + 1])));
  }
  return entries;
}

QString QtDefaultSuffix(std::string_view defaultExtension) {
  QString suffix = QString::fromUtf8(defaultExtension.data(), static_cast<qsizetype>(defaultExtension.size()));
  while (suffix.startsWith(u'*') || suffix.startsWith(u'.')) suffix.remove(0, 1);
  // A suffix that still holds a wildcard names no single extension, so none is given.
  if (suffix.contains(u'*') || suffix.contains(u'?')) return {};
  return suffix;
}

}  // namespace zorvanel::qt
