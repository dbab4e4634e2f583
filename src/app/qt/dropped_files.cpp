#include "dropped_files.h"

#include <QList>
#include <QUrl>
#include <algorithm>

namespace zorvanel::qt {

bool IsLocalFileList(const QMimeData& data) {
  if (!data.hasUrls()) return false;
  const QList<QUrl> urls = data.urls();
  return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

QString DroppedFilesText(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() == 1) return urls.front().toLocalFile();
  QString text;
  for (const QUrl& url : urls) text += url.toLocalFile() + QStringLiteral("\r\n");
  return text;
}

}  // namespace zorvanel::qt
