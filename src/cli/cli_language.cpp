#include "cli/cli_language.h"

#include "texts/language.h"

namespace zorvanel {

Language CliLanguage() {
#ifdef _WIN32
  return Language::Chinese;
#else
  static const Language language = LanguageOfEnvironment();
  return language;
#endif
}

std::string_view CliText(Text text, Charset charset) { return TextOf(text, charset, CliLanguage()); }

}  // namespace zorvanel
