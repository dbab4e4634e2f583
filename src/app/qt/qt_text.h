// Qt text bridge: the jobs' byte strings are UTF-8 on Linux; these convert
// them to and from QString for the widgets.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zorvanel::qt {

[[nodiscard]] inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

}  // namespace zorvanel::qt
