// FileDialogSettings: the stored settings of a file dialog. Each job prepares
// and reads its own copy, so two jobs side by side never swap targets.
#pragma once

#include <string>

namespace zorvanel {

struct FileDialogSettings {
  std::string title;             // empty: the system's default title
  std::string fileName;          // shown in the name field; after OK the full path chosen
  std::string filter;            // "description|pattern|..." pairs
  int initialFilter = 0;         // 0-based; negative stored as 0
  std::string initialFolder;     // empty: the system chooses
  std::string defaultExtension;  // added to a typed name without extension
};

}  // namespace zorvanel
