/*
 * Gives the remember button's captions in a language and the tooltip matching the caption shown.
 */
#include "app/remember_captions.h"

#include <string>

namespace zorvanel {

RememberCaptions RememberCaptionsIn(Language language) {
  return {std::string(TextOf(Text::RememberCaption, language)),
          std::string(TextOf(Text::ForgetCaption, language))};
}

Text RememberTooltipFor(std::string_view caption, Language language) {
  // Any caption but the forget one gets the remember tooltip.
  return caption == TextOf(Text::ForgetCaption, language) ? Text::ForgetTooltip
                                                                        : Text::RememberTooltip;
}

}  // namespace zorvanel
