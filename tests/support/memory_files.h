// MemoryFiles: a Files implementation that keeps every file in memory, so the
// fuzz targets and the tests run the real reading and staging code without
// touching a disk.
// Single-threaded; sharing flags are accepted and ignored.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zorvanel::testing {

class MemoryFiles final : public Files {
 public:
  using Bytes = std::vector<std::uint8_t>;

  void Put(const std::string& path, Bytes bytes);
  // The bytes of path, or nullptr when there is no such file.
  [[nodiscard]] const Bytes* Find(const std::string& path) const;
  // Every path that exists, sorted.
  [[nodiscard]] std::vector<std::string> Paths() const;
  // Puts shared bytes under a path (a staged output being published).
  void Adopt(const std::string& path, std::shared_ptr<Bytes> bytes);

  [[nodiscard]] std::unique_ptr<File> Open(const std::string& path, Access access,
                                           Disposition disposition, Share share) override;
  [[nodiscard]] std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override;
  [[nodiscard]] bool Exists(const std::string& path) override;
  [[nodiscard]] PathKind Kind(const std::string& path) override;
  [[nodiscard]] bool SameFile(const std::string& a, const std::string& b) override;
  [[nodiscard]] std::unique_ptr<StagedFile> Stage(const std::string& target) override;
  // There are no folders here: the same as Stage.
  [[nodiscard]] std::unique_ptr<StagedFile> StageMakingFolders(const std::string& target) override;
  bool Remove(const std::string& path) override;

 private:
  std::map<std::string, std::shared_ptr<Bytes>> files_;
};

}  // namespace zorvanel::testing
