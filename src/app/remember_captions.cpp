#include "app/remember_captions.h"

#include <string>

namespace zorvanel {

RememberCaptions RememberCaptionsIn(Language language) {
  return {std::string(TextOf(Text::RememberCaption, Charset::Utf8, language)),
          std::string(TextOf(Text::ForgetCaption, Charset::Utf8, language))};
}

Text RememberTooltipFor(std::string_view caption, Language language) {
  return caption == TextOf(Text::ForgetCaption, Charset::Utf8, language) ? Text::ForgetTooltip
                                                                        : Text::RememberTooltip;
}

}  // namespace zorvanel
