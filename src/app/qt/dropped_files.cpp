#include "dropped_files.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <algorithm>
#include <string>

namespace zorvanel::qt {

namespace {

// The file's name as the bytes its URL carries, percent-decoded:
// toLocalFile() would replace a byte that is not UTF-8. A file on another
// host keeps the form toLocalFile() gives it.
std::string LocalFileBytes(const QUrl& url) {
  if (!url.host().isEmpty()) return url.toLocalFile().toStdString();
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

bool IsLocalFileList(const QMimeData& data) {
  if (!data.hasUrls()) return false;
  const QList<QUrl> urls = data.urls();
  return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<std::string> DroppedNames(const QMimeData& data) {
  std::vector<std::string> names;
  for (const QUrl& url : data.urls()) names.push_back(LocalFileBytes(url));
  return names;
}

}  // namespace zorvanel::qt
