// Dropped files: what the window accepts from a drag (local files only, never
// text or links) and the path box text a drop gives.
#pragma once

#include <QMimeData>
#include <string>
#include <vector>

namespace zorvanel::qt {

// True when the data is a non-empty list of URLs that all name local files.
[[nodiscard]] bool IsLocalFileList(const QMimeData& data);

// The dropped files' paths in the list's order, as the bytes their URLs
// carry, UTF-8 or not (the path box takes them through HandedNames).
// REQUIRES: IsLocalFileList(data).
[[nodiscard]] std::vector<std::string> DroppedNames(const QMimeData& data);

}  // namespace zorvanel::qt
