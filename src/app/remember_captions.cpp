#include "app/remember_captions.h"

#include <string>

#include "texts/texts.h"

namespace zorvanel {

RememberCaptions RememberCaptionsIn(Charset charset, Language language) {
  return {std::string(TextOf(Text::RememberCaption, charset, language)),
          std::string(TextOf(Text::ForgetCaption, charset, language))};
}

}  // namespace zorvanel
