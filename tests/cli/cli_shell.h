// CliShellTest: a fixture that runs zorvanel-cli inside real bash pipelines,
// in a folder of its own with a spool folder (TMPDIR) that the tests can
// look into, and a password file "pw".
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zorvanel::testing {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class CliShellTest : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string spoolFolder = folder.File("spool");

  void SetUp() override {
    std::filesystem::create_directory(spoolFolder);
    WriteAll(folder.File("pw"), "secret kx7mpq\n");
  }

  // Runs a bash script in the folder with pipefail on; "$Z" is zorvanel-cli
  // and TMPDIR is the spool folder. Arguments after the script are $1, $2...
  [[nodiscard]] ChildResult Shell(const std::string& script, const std::vector<std::string>& arguments = {},
                                  const std::string& input = {}) const {
    std::vector<std::string> argv{"/bin/bash", "-c",
                                  "set -o pipefail; cd \"$ZF\" || exit 99; export TMPDIR=\"$ZS\"; " + script, "bash"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string where = folder.path().string();
    return RunProgram(argv, input, [this, where] {
      ::setenv("Z", ZORVANEL_CLI_PATH, 1);
      ::setenv("ZF", where.c_str(), 1);
      ::setenv("ZS", spoolFolder.c_str(), 1);
      ::setenv("ZORVANEL_LANGUAGE", "zh", 1);
    });
  }

  [[nodiscard]] std::vector<std::string> SpoolNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(spoolFolder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

}  // namespace zorvanel::testing
