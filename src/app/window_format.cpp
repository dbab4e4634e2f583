#include "app/window_format.h"

namespace zorvanel {

WrittenFormat RememberedFormat(UserStore& store) {
  if (!store.ValueExists()) return WrittenFormat::Compatible;
  return store.ReadValue() == FormatCode(WrittenFormat::Strong) ? WrittenFormat::Strong : WrittenFormat::Compatible;
}

bool RememberFormat(UserStore& store, WrittenFormat format) { return store.WriteValue(FormatCode(format)); }

std::string_view FormatCode(WrittenFormat format) {
  return format == WrittenFormat::Strong ? "strong" : "compatible";
}

Text EncryptTooltipFor(WrittenFormat format) {
  return format == WrittenFormat::Strong ? Text::EncryptStrongTooltip : Text::EncryptTooltip;
}

}  // namespace zorvanel
