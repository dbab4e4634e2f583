/*
 * Turns shell-relative command-line paths into absolute ones against the folder the program
 * started in, read before start-up changes the current folder.
 */
#include "start_folder.h"

#include <filesystem>
#include <system_error>

namespace zorvanel::qt {

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

std::vector<std::string> AgainstStartFolder(std::vector<std::string> arguments, const std::string& startFolder) {
  if (startFolder.empty()) return arguments;
  for (std::string& argument : arguments) {
    // A leading slash marks an absolute path; notes.txt against /home/u becomes /home/u/notes.txt.
    if (argument.empty() || argument.front() == '/') continue;
    argument = (std::filesystem::path(startFolder) / argument).string();
  }
  return arguments;
}

}  // namespace zorvanel::qt
