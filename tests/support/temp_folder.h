// TempFolder: a fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvanel::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The path of name inside the folder, as the platform's byte string.
  [[nodiscard]] std::string File(const std::string& name) const;
  // The names of everything in the folder, sorted.
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

[[nodiscard]] std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Deterministic pseudo-random bytes for content fixtures.
[[nodiscard]] std::vector<std::uint8_t> PatternBytes(std::size_t count, std::uint32_t seed);
// The same bytes as a string, for fixtures written as text.
[[nodiscard]] std::string PatternText(std::size_t count, std::uint32_t seed);

}  // namespace zorvanel::testing
