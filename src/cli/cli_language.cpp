/*
 * Settles the language once per process, from the environment, and gives each text in it.
 */
#include "cli/cli_language.h"

#include "texts/language.h"

namespace zorvanel {

Language CliLanguage() {
  static const Language language = LanguageOfEnvironment();
  return language;
}

std::string_view CliText(Text text) { return TextOf(text, CliLanguage()); }

}  // namespace zorvanel
