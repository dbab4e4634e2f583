#include "app/window_format.h"

namespace zorvanel {

FileFormat RememberedFormat(UserStore& store) {
  if (!store.ValueExists()) return FileFormat::Compatible;
  return store.ReadValue() == FormatCode(FileFormat::Strong) ? FileFormat::Strong : FileFormat::Compatible;
}

bool RememberFormat(UserStore& store, FileFormat format) { return store.WriteValue(FormatCode(format)); }

std::string_view FormatCode(FileFormat format) {
  return format == FileFormat::Strong ? "strong" : "compatible";
}

Text EncryptTooltipFor(FileFormat format) {
  return format == FileFormat::Strong ? Text::EncryptStrongTooltip : Text::EncryptTooltip;
}

}  // namespace zorvanel
