/*
 * Splits a path box's text into paths at each CR or LF, and writes paths back, joining several
 * with CR LF and dropping any name that holds a break.
 */
#include "jobs/path_box.h"

namespace zorvanel {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

std::vector<std::string> PathsInBox(std::string_view text) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Tracing "a\r\nb": "a" ends at 1, the LF at 2 leaves an empty line that is skipped, then "b"
    // runs to the end.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) paths.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool NameHoldsLineBreak(std::string_view name) { return HoldsLineBreak(name); }

std::string PathBoxText(const std::vector<std::string>& paths) {
  std::vector<std::string_view> listed;
  for (const std::string& path : paths) {
    if (!NameHoldsLineBreak(path)) listed.emplace_back(path);
  }
  // One path alone carries no break.
  if (listed.size() == 1) return std::string(listed.front());
  std::string text;
  for (const std::string_view path : listed) {
    text += path;
    text += kLineBreak;
  }
  return text;
}

}  // namespace zorvanel
