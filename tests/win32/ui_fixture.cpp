/*
 * Gives each test its own copy of the built program, with the stored password key removed before
 * and after the test. Start and StartWithLine launch that copy through ProgramDriver.
 * ExpectMessage and ExpectError check and dismiss the program's message box.
 */
#include "win32/ui_fixture.h"

namespace zorvanel::ui {

std::string ZorvanelWindowTest::builtProgram;
std::string ZorvanelWindowTest::builtCli;

void ZorvanelWindowTest::SetUp() {
  // FALSE lets the copy overwrite a file already there.
  ASSERT_TRUE(CopyFileA(builtProgram.c_str(), program().c_str(), FALSE)) << builtProgram;
  RemoveStoredPasswordKey();
}

void ZorvanelWindowTest::TearDown() { RemoveStoredPasswordKey(); }

std::unique_ptr<ProgramDriver> ZorvanelWindowTest::Start(const std::string& arguments) const {
  return StartWithLine("\"" + program() + "\" " + arguments);
}

std::unique_ptr<ProgramDriver> ZorvanelWindowTest::StartWithLine(const std::string& commandLine) const {
  auto driver = std::make_unique<ProgramDriver>(program(), commandLine);
  EXPECT_TRUE(driver->started()) << "the window did not appear";
  return driver;
}

void ExpectMessage(const ProgramDriver& program, const std::string& title, const std::string& text, BoxIcon icon) {
  const auto box = program.WaitForMessageBox();
  // When no box appears, this ASSERT returns from the helper only, so the calling test keeps
  // running.
  ASSERT_TRUE(box.has_value()) << "no message box appeared";
  EXPECT_EQ(box->title, title);
  EXPECT_EQ(box->text, text);
  EXPECT_EQ(box->icon, icon);
  program.CloseMessageBox(*box);
}

void ExpectError(const ProgramDriver& program, Text message) {
  ExpectMessage(program, Cp936(Text::ErrorTitle), Cp936(message), BoxIcon::Error);
}

}  // namespace zorvanel::ui
