// Dropped files: what the window accepts from a drag (local files only, never
// text or links) and the path box text a drop gives.
#pragma once

#include <QMimeData>
#include <QString>

namespace zorvanel::qt {

// True when the data is a non-empty list of URLs that all name local files.
[[nodiscard]] bool IsLocalFileList(const QMimeData& data);

// One file gives its path; several give every path, each followed by CR LF.
// Names keep the bytes their URLs carry, UTF-8 or not (see path_text.h).
// REQUIRES: IsLocalFileList(data).
[[nodiscard]] QString DroppedFilesText(const QMimeData& data);

}  // namespace zorvanel::qt
