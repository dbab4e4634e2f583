// Dialog filter: turns the stored file-dialog settings, written in the Windows
// form ("description|pattern" pairs, "*.ext" default extension), into what
// QFileDialog takes.
#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

namespace zorvanel::qt {

// One "description (patterns)" entry per pair; a lone trailing description is
// dropped. "*.*" matches every name, as it does on Windows.
[[nodiscard]] QStringList QtNameFilters(std::string_view filter);

// The suffix without star and dot ("*.txt" and ".txt" give "txt"); empty when
// nothing definite is left ("*", "", "*.*").
[[nodiscard]] QString QtDefaultSuffix(std::string_view defaultExtension);

}  // namespace zorvanel::qt
