/*
 * Gives each test a new folder under the system temp directory, removed with everything in it when
 * the TempFolder is destroyed. It also provides helpers that read and write whole files by UTF-8
 * path and make repeatable pseudo-random content.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <random>

namespace zorvanel::testing {
namespace {

// Paths are UTF-8 byte strings on every platform (see platform/files.h). On
// Linux those are the bytes of the name as they are, whatever they hold; on
// Windows std::filesystem must be told they are UTF-8, or it reads them in the
// ANSI code page.
std::filesystem::path PathOf(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

std::string TextOf(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the name is taken, so another random number is tried until
  // a new folder is made; other failures throw.
  for (;;) {
    path_ = base / ("zorvanel-test-" + std::to_string(entropy()));
    if (std::filesystem::create_directory(path_)) return;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner permissions are added back on the folder itself first, so a test that took them away
  // does not stop remove_all; errors are dropped because a destructor cannot report them.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const { return TextOf(path_ / PathOf(name)); }

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(TextOf(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  // Opening at the end makes tellg the file's size; a file that cannot be opened gives an empty
  // vector.
  std::ifstream in(PathOf(path), std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> PatternBytes(std::size_t count, std::uint32_t seed) {
  // The std::mt19937 sequence is fixed by the standard, so a seed gives the same bytes on every
  // platform; each byte is the low 8 bits of one output.
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

std::string PatternText(std::size_t count, std::uint32_t seed) {
  const std::vector<std::uint8_t> bytes = PatternBytes(count, seed);
  return {bytes.begin(), bytes.end()};
}

}  // namespace zorvanel::testing
