/*
 * Gives CLI tests one temporary folder to work in: files are written and read by names relative to
 * it, Snapshot maps every entry below it to its bytes, and Run starts the program there with the
 * given standard input after splitting the command line into words.
 */
#include "cli/cli_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace zorvanel::testing {

void CliFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(folder_.File(name), std::ios::binary | std::ios::trunc) << bytes;
}

std::string CliFolder::Read(const std::string& name) const {
  std::ifstream in(folder_.File(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CliFolder::MakeFolder(const std::string& name) const { std::filesystem::create_directories(folder_.path() / name); }

FolderSnapshot CliFolder::Snapshot() const {
  FolderSnapshot snapshot;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path())) {
    const std::string name = std::filesystem::relative(entry.path(), folder_.path()).string();
    // Folders map to "<folder>", so two snapshots are equal only when they hold the same folders,
    // empty ones included.
    snapshot[name] = entry.is_directory() ? "<folder>" : Read(name);
  }
  return snapshot;
}

CliRun CliFolder::Run(const std::string& commandLine, const std::string& standardInput) const {
  return RunCli(SplitAtSpaces(commandLine), folder_.path(), standardInput);
}

std::vector<std::string> SplitAtSpaces(const std::string& commandLine) {
  std::vector<std::string> words;
  std::istringstream stream(commandLine);
  // The >> operator splits at any run of whitespace, so "a  b" gives two words and no word can
  // hold a space.
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

}  // namespace zorvanel::testing
