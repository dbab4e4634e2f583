// Fuzz target: SplitCommandLine on arbitrary bytes. Every argument is a run of
// bytes taken from the line in order, and together they never hold more bytes
// than the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/command_line.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto arguments = zorvanel::SplitCommandLine(line);
  std::size_t searchFrom = 0;
  std::size_t total = 0;
  for (const auto& argument : arguments) {
    const auto found = line.find(argument, searchFrom);
    FUZZ_CHECK(found != std::string_view::npos);
    searchFrom = found + argument.size();
    total += argument.size();
  }
  FUZZ_CHECK(total <= size);
  return 0;
}
