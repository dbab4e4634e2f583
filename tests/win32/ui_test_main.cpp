// The UI tests' entry: the first argument names the built Zorvanel.exe, an
// optional second one the built zorvanel-cli.exe.
#include <gtest/gtest.h>
#include <ole2.h>

#include "win32/ui_fixture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <path of Zorvanel.exe>\n", argv[0]);
    return 2;
  }
  zorvanel::ui::ZorvanelWindowTest::builtProgram = zorvanel::ui::WindowsPathOf(argv[1]);
  if (argc > 2) zorvanel::ui::ZorvanelWindowTest::builtCli = zorvanel::ui::WindowsPathOf(argv[2]);
  OleInitialize(nullptr);  // the drop tests drag with OLE
  const int result = RUN_ALL_TESTS();
  OleUninitialize();
  return result;
}
