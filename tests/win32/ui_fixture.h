// The fixture of the UI tests: a private copy of Zorvanel.exe in a fresh
// folder (so "the program's folder" is the test's own), no remembered
// password, and a way to start the copy with a command line.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/code_page_936_texts.h"
#include "texts/texts.h"
#include "win32/program_driver.h"
#include "win32/windows_disk.h"

namespace zorvanel::ui {

class ZorvanelWindowTest : public ::testing::Test {
 public:
  // The built program, as a Windows path; set once by main.
  static std::string builtProgram;
  // The built zorvanel-cli.exe, as a Windows path; empty when not given.
  static std::string builtCli;

 protected:
  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] std::string program() const { return folder_.File("Zorvanel.exe"); }
  // Starts the copy with the quoted program path, a space and arguments.
  [[nodiscard]] std::unique_ptr<ProgramDriver> Start(const std::string& arguments = "") const;
  // Starts the copy with exactly this command line.
  [[nodiscard]] std::unique_ptr<ProgramDriver> StartWithLine(const std::string& commandLine) const;

  WindowsTempFolder folder_;
};

[[nodiscard]] inline std::string Cp936(Text text) { return Cp936TextOf(text); }

// Checks a message box's title, text and icon, then closes it with OK.
void ExpectMessage(const ProgramDriver& program, const std::string& title, const std::string& text, BoxIcon icon);
void ExpectError(const ProgramDriver& program, Text message);

}  // namespace zorvanel::ui
