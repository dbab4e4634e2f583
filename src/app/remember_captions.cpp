#include "app/remember_captions.h"

#include <string>

#include "texts/texts.h"

namespace zorvanel {

RememberCaptions RememberCaptionsIn(Charset charset) {
  return {std::string(TextOf(Text::RememberCaption, charset)), std::string(TextOf(Text::ForgetCaption, charset))};
}

}  // namespace zorvanel
