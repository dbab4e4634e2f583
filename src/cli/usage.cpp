#include "cli/usage.h"

namespace zorvanel {
namespace {

// The table breaks lines with CR LF, as message boxes want; a terminal wants LF.
std::string WithLineFeeds(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
    lines += text[at];
  }
  return lines;
}

}  // namespace

std::string UsageText(Language language) {
  return WithLineFeeds(FormatText(Text::Usage, language,
                                  {TextOf(Text::EncryptedPrefix), TextOf(Text::DecryptedPrefix)}));
}

std::string VersionText() {
  return std::string("zorvanel-cli ") + ZORVANEL_VERSION + "\n" +
         "opens: compatible format (every Zorvanel build), strong format version 1 (.zvn)\n";
}

}  // namespace zorvanel
