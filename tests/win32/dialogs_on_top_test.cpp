// A job's save and folder dialogs stay above the always-on-top window, as the
// system itself sees it: with the window moved over the dialog's OK button,
// the window found at that button is the dialog. The window meanwhile still
// takes clicks and typing, and the job goes on once the dialog is answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/mouse.h"
#include "win32/screen_picture.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

const std::string kChineseName = "\xb2\xe2\xca\xd4\xce\xc4\xbc\xfe.txt";  // 测试文件.txt

RECT FrameOf(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return frame;
}

// Moves a window of the program without changing its place in the z-order.
void MoveTo(HWND window, int left, int top) {
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the window over a point, near its own upper right corner, so that the
// rest of it stretches out from under the dialog above (the picture shows it).
void MoveOver(HWND window, POINT point) {
  const RECT frame = FrameOf(window);
  constexpr int kMargin = 30;
  MoveTo(window, point.x - (frame.right - frame.left) + kMargin, point.y - kMargin);
}

// A corner of the screen where the window lies clear of the dialog.
bool MoveClearOf(HWND window, HWND dialog) {
  const RECT frame = FrameOf(window);
  const RECT covered = FrameOf(dialog);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int right = GetSystemMetrics(SM_CXSCREEN) - width;
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - height;
  for (const POINT corner : {POINT{0, 0}, POINT{right, 0}, POINT{0, bottom}, POINT{right, bottom}}) {
    const RECT place{corner.x, corner.y, corner.x + width, corner.y + height};
    RECT overlap{};
    if (!IntersectRect(&overlap, &place, &covered)) {
      MoveTo(window, corner.x, corner.y);
      return true;
    }
  }
  return false;
}

class DialogsOnTopTest : public ZorvanelWindowTest {
 protected:
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(folder_.File(kChineseName), SampleContent(3000, 1)));
    ASSERT_TRUE(WriteWholeFile(folder_.File("b.bin"), SampleContent(2000, 2)));
  }

  void TearDown() override {
    ParkMouse();
    ZorvanelWindowTest::TearDown();
  }

  static void EnterPasswords(const ProgramDriver& program) {
    program.SetText(ControlId::PasswordBox, "pw");
    program.SetText(ControlId::ConfirmationBox, "pw");
  }

  // The always-on-top window moved over the dialog's OK button (Save in the
  // save dialog) does not cover it; the screen is kept as picture.
  static void ExpectAboveTheWindow(const ProgramDriver& program, HWND dialog, const std::string& picture) {
    ASSERT_TRUE(program.IsChecked(ControlId::AlwaysOnTopBox));
    ASSERT_TRUE(program.IsTopmost());
    const POINT button = CentreOf(GetDlgItem(dialog, IDOK));
    MoveOver(program.window(), button);
    ASSERT_TRUE(WaitUntil([&] {
      const RECT frame = FrameOf(program.window());
      return PtInRect(&frame, button) != FALSE;
    })) << "the window never came to lie under the dialog's button";
    EXPECT_TRUE(WaitUntil([&] { return WindowSeenAt(button) == dialog; }, std::chrono::seconds(5)))
        << "the window at the dialog's button is " << WindowSeenAt(button) << ", not the dialog " << dialog
        << " (the main window is " << program.window() << ")";
    Sleep(300);  // painted
    EXPECT_TRUE(SaveScreenPicture(picture)) << picture;
  }

  // Moved clear of the dialog, the window takes a click in its path box and
  // the keys typed there, as a window not disabled by the dialog does.
  static void ExpectWindowUsable(const ProgramDriver& program, HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(program.window()));
    ASSERT_TRUE(MoveClearOf(program.window(), dialog)) << "no room beside the dialog";
    program.SetText(ControlId::PathBox, "");
    const POINT box = CentreOf(program.Control(ControlId::PathBox));
    ASSERT_TRUE(WaitUntil([&] { return WindowSeenAt(box) == program.window(); }));
    ClickAt(box);
    ASSERT_TRUE(WaitUntil([&] { return program.Focus() == program.Control(ControlId::PathBox); }))
        << "the click did not reach the path box";
    TypeKeys({{'Z', 0}, {'Z', KEYEVENTF_KEYUP}, {'V', 0}, {'V', KEYEVENTF_KEYUP}});
    EXPECT_TRUE(WaitUntil([&] { return program.Text(ControlId::PathBox) == "zv"; }))
        << program.Text(ControlId::PathBox);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the dialog stays open meanwhile";
  }
};

TEST_F(DialogsOnTopTest, SaveDialogIsAboveTheWindowThatStaysUsable) {
  auto program = Start();
  ASSERT_TRUE(program->started());
  program->SetText(ControlId::PathBox, folder_.File(kChineseName));
  EnterPasswords(*program);
  program->Click(ControlId::EncryptButton);
  HWND dialog = program->WaitForSaveDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheWindow(*program, dialog, "save-dialog-above-window.png"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowUsable(*program, dialog));

  // The job goes on with what it read before the dialog opened.
  program->ConfirmSaveDialog(dialog, "out.zvl");
  ExpectMessage(*program, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::EncryptedSuccess, {folder_.File("out.zvl")}), BoxIcon::Information);
  EXPECT_TRUE(FileExists(folder_.File("out.zvl")));
  EXPECT_TRUE(WaitUntil([&] { return program->IsTopmost(); })) << "on top again after the box";
}

TEST_F(DialogsOnTopTest, FolderDialogOfSeveralFilesIsAboveTheWindowThatStaysUsable) {
  std::string arguments;
  for (const std::string& path : {folder_.File(kChineseName), folder_.File("b.bin")}) {
    arguments.append("\"").append(path).append("\" ");
  }
  auto program = Start(arguments);
  ASSERT_TRUE(program->started());
  EnterPasswords(*program);
  program->Click(ControlId::EncryptButton);
  HWND dialog = program->WaitForFolderDialog();
  ASSERT_NE(dialog, nullptr);
  // Settled on the first file's folder, as the picture should show it.
  EXPECT_TRUE(WaitUntil([&] { return program->FolderDialogShows(dialog, folder_.path()); }));
  ASSERT_NO_FATAL_FAILURE(ExpectAboveTheWindow(*program, dialog, "folder-dialog-above-window.png"));
  ASSERT_NO_FATAL_FAILURE(ExpectWindowUsable(*program, dialog));
  program->CancelSaveDialog(dialog);
  EXPECT_FALSE(FileExists(folder_.File(Cp936(Text::EncryptedPrefix) + "b.bin")));
  EXPECT_TRUE(program->NoMessageBox());
}

}  // namespace
}  // namespace zorvanel::ui
