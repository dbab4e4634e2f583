// ProgramHarness: the real zorvanel started as a process, as a shell starts
// it: the argument bytes exactly as given (QProcess would pass them through
// QString and lose any that are not UTF-8), a start folder, a home folder of
// its own and no XDG or Qt variables of the test's environment. The program
// runs as a copy in a folder of its own, so whatever it might put beside
// itself is seen, and goes with the test. The window probe (window_probe.cpp)
// reports on the shown window and closes it.
#pragma once

#include <QMap>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel::testing {

struct ProgramReport {
  int exitCode = -1;  // -1 when the program did not end by itself in time
  QMap<QString, QString> window;  // what the probe saw; empty when it wrote nothing
  std::string errors;             // the program's standard error, to explain a failure
};

using Environment = std::vector<std::pair<std::string, std::string>>;

class ProgramHarness {
 public:
  ProgramHarness();

  // Runs the program in StartFolder() with these arguments after its name and
  // these variables added to its environment, until it ends.
  [[nodiscard]] ProgramReport Run(const std::vector<std::string>& arguments, const Environment& added = {});

  [[nodiscard]] const std::filesystem::path& Root() const { return root_.path(); }
  [[nodiscard]] std::filesystem::path Home() const { return root_.path() / "home"; }
  [[nodiscard]] std::filesystem::path StartFolder() const { return root_.path() / "start"; }
  [[nodiscard]] std::filesystem::path ProgramFolder() const { return root_.path() / "program"; }

 private:
  TempFolder root_;
};

}  // namespace zorvanel::testing
