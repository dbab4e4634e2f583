// The arguments come from the UTF-16 command line, not from argv: the C
// runtime builds argv in the ANSI code page, where every character the page
// lacks has already become "?".
#include <windows.h>
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index) arguments.push_back(Utf8FromWide(wide[index]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace zorvanel
