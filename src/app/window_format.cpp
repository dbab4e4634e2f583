/*
 * Maps the window's format to and from the code a store keeps, and to the encrypt button's
 * tooltip.
 */
#include "app/window_format.h"

#include <optional>
#include <string>

namespace zorvanel {

FileFormat RememberedFormat(UserStore& store) {
  // Only the exact code "strong" gives Strong; a missing value or any other text gives Compatible.
  return RememberedCode(store) == FormatCode(FileFormat::Strong) ? FileFormat::Strong : FileFormat::Compatible;
}

KeptChoice RememberFormat(UserStore& store, FileFormat format) { return KeepCode(store, FormatCode(format)); }

std::string_view FormatCode(FileFormat format) {
  return format == FileFormat::Strong ? "strong" : "compatible";
}

Text EncryptTooltipFor(FileFormat format) {
  return format == FileFormat::Strong ? Text::EncryptStrongTooltip : Text::EncryptTooltip;
}

}  // namespace zorvanel
