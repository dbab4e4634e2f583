#include "app/command_line.h"

#include <cstddef>
#include <cstdint>

namespace zorvanel {
namespace {

bool IsSeparator(std::uint8_t byte) { return byte >= 0x01 && byte <= 0x20; }

class LineScanner {
 public:
  // A zero byte ends the line: the system's command line is a terminated text.
  explicit LineScanner(std::string_view line) : line_(line.substr(0, line.find('\0'))) {}

  std::vector<std::string> Split() {
    SkipProgramName();
    std::vector<std::string> arguments;
    while (!AtEnd()) {
      const std::uint8_t byte = Peek();
      if (IsSeparator(byte)) {
        ++position_;
      } else if (byte == '"') {
        ++position_;
        arguments.push_back(TakeArgument(/*quoted=*/true));
      } else {
        arguments.push_back(TakeArgument(/*quoted=*/false));
      }
    }
    return arguments;
  }

 private:
  bool AtEnd() const { return position_ >= line_.size(); }
  std::uint8_t Peek() const { return static_cast<std::uint8_t>(line_[position_]); }

  void SkipProgramName() {
    if (line_.empty()) return;
    if (line_[0] == '"') {
      const std::size_t closing = line_.find('"', 1);
      position_ = closing == std::string_view::npos ? line_.size() : closing + 1;
      if (!AtEnd() && Peek() == ' ') ++position_;
    } else {
      const std::size_t space = line_.find(' ');
      position_ = space == std::string_view::npos ? line_.size() : space + 1;
    }
  }

  // A quoted argument runs to the next quote (which is skipped); an unquoted
  // one to the next quote or separator (which is left for the next round).
  std::string TakeArgument(bool quoted) {
    const std::size_t start = position_;
    while (!AtEnd()) {
      const std::uint8_t byte = Peek();
      if (byte == '"') break;
      if (!quoted && IsSeparator(byte)) break;
      ++position_;
    }
    std::string argument(line_.substr(start, position_ - start));
    if (quoted && !AtEnd()) ++position_;
    return argument;
  }

  std::string_view line_;
  std::size_t position_ = 0;
};

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) { return LineScanner(line).Split(); }

HandedNames PathBoxFromArguments(const std::vector<std::string>& arguments, const PathConventions& conventions,
                                 Language language) {
  if (arguments.empty() || arguments.front().empty()) return {};
  std::vector<std::string> paths;
  for (const std::string& argument : arguments) {
    if (!argument.empty()) paths.push_back(argument);
  }
  return TakeHandedNames(paths, conventions, language);
}

}  // namespace zorvanel
