// The progress window of the real Windows program under Wine: shown for a
// long encrypt, verify and decrypt with what the job is doing, clear of the
// main window; Cancel at each stage leaving the folder as it was; Cancel in
// the third of five files keeping the first two; two jobs side by side with
// two windows, one cancelled and the other finishing. Jobs are made long by
// large sparse files, which cost nothing to make. Screenshots of the screen
// mid-job go to the build's artifacts folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/win32/progress_window.h"
#include "engine/file_encryption.h"
#include "platform/files.h"
#include "platform/windows/wide_text.h"
#include "win32/screenshot.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

// Half a GiB: measured under Wine at 70 to 160 MB/s on a busy two-core
// machine, a few seconds a pass, and still over a second where it is idle
// and twice as fast: the window (shown after half a second) is there long
// enough to be read and cancelled.
constexpr LONGLONG kLongSize = LONGLONG{512} << 20;

bool MakeSparseFile(const std::string& path, LONGLONG size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return made;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The progress windows of the program now shown.
std::vector<HWND> ProgressWindowsOf(const ProgramDriver& program) {
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{program.processId(), {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == wanted.processId && IsWindowVisible(window) && ClassOf(window) == kProgressWindowClass) {
          wanted.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Part(HWND window, ProgressControlId id) { return GetDlgItem(window, static_cast<int>(id)); }

// What a control of the window shows, read through the wide functions.
std::string PartText(HWND window, ProgressControlId id) {
  wchar_t text[512] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(Part(window, id), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                      5000, &ignored);
  return Utf8FromWide(text);
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::string Utf8(Text text) { return std::string(TextOf(text)); }

// The program's progress window, once one shows with this in its stage line.
HWND WaitForProgressWindow(const ProgramDriver& program, Text stage) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : ProgressWindowsOf(program)) {
          if (StartsWith(PartText(window, ProgressControlId::Stage), Utf8(stage))) found = window;
        }
        return found != nullptr;
      },
      std::chrono::seconds(60));
  return found;
}

bool Overlap(HWND first, HWND second) {
  RECT a{}, b{}, both{};
  GetWindowRect(first, &a);
  GetWindowRect(second, &b);
  return IntersectRect(&both, &a, &b) != FALSE;
}

void PressCancel(HWND window) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(Part(window, ProgressControlId::Cancel), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
}

class ProgressTest : public ZorvanelWindowTest {
 protected:
  void StartProgram() {
    program_ = Start();
    ASSERT_TRUE(program_->started());
    program_->SetText(ControlId::PasswordBox, "pw");
    program_->SetText(ControlId::ConfirmationBox, "pw");
  }

  // Starts a one-file job on source; encrypting answers its save dialog at once.
  void StartJob(ControlId button, const std::string& source, const std::string& target) const {
    program_->SetText(ControlId::PathBox, folder_.File(source));
    program_->Click(button);
    if (button == ControlId::EncryptButton) AnswerSaveDialog(target);
  }

  // Decrypting verifies the whole file before its dialog: a long wait.
  void AnswerSaveDialog(const std::string& target) const {
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = program_->WaitForSaveDialog()) != nullptr; }, std::chrono::seconds(120));
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    program_->ConfirmSaveDialog(dialog, target);
  }

  // Says what the job does, on which file, and keeps clear of the main window.
  void ExpectShowing(HWND progress, Text stage, const std::string& file) const {
    const std::string line = PartText(progress, ProgressControlId::Stage);
    EXPECT_TRUE(StartsWith(line, Utf8(stage) + "  ")) << line;
    EXPECT_EQ(line.back(), '%') << line;
    EXPECT_EQ(PartText(progress, ProgressControlId::File), file);
    const LRESULT percent = SendMessageW(Part(progress, ProgressControlId::Bar), PBM_GETPOS, 0, 0);
    EXPECT_GE(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_FALSE(PartText(progress, ProgressControlId::Detail).empty());
    EXPECT_EQ(PartText(progress, ProgressControlId::Cancel), Utf8(Text::CancelCaption));
    EXPECT_FALSE(Overlap(progress, program_->window())) << "the progress window covers the main window";
    EXPECT_TRUE(GetWindowLongW(progress, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "no taskbar button of its own";
  }

  // Of the whole screen once the program's windows have painted.
  void Screenshot(const std::string& name) const {
    // A window that has just appeared may not have painted yet: made to at once.
    for (HWND window : ProgressWindowsOf(*program_)) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    EXPECT_TRUE(SaveScreenshot(ArtifactsFolder() + "\\" + name)) << name;
  }

  // The folder as it was, polled for a while: a stopped output is removed as
  // its handle closes.
  void ExpectNames(const std::vector<std::string>& expected) const {
    WaitUntil([&] { return NamesIn(folder_.path()) == expected; });
    EXPECT_EQ(NamesIn(folder_.path()), expected);
  }

  std::unique_ptr<ProgramDriver> program_;
};

TEST_F(ProgressTest, LongEncryptAndDecryptShowWhatTheyDoAndGoWhenDone) {
  ASSERT_TRUE(MakeSparseFile(folder_.File("big.bin"), kLongSize));
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  StartJob(ControlId::EncryptButton, "big.bin", "big.enc");
  HWND progress = WaitForProgressWindow(*program_, Text::EncryptingCaption);
  ASSERT_NE(progress, nullptr) << "no progress window while encrypting";
  ExpectShowing(progress, Text::EncryptingCaption, folder_.File("big.bin"));
  Screenshot("progress-encrypt-win32.png");
  ExpectMessage(*program_, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::EncryptedSuccess, {folder_.File("big.enc")}), BoxIcon::Information);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(progress); })) << "the window outlived its job";

  // Verifying shows, hides while the save dialog is open, and decrypting shows again.
  StartJob(ControlId::DecryptButton, "big.enc", "");
  progress = WaitForProgressWindow(*program_, Text::VerifyingCaption);
  ASSERT_NE(progress, nullptr) << "no progress window while verifying";
  ExpectShowing(progress, Text::VerifyingCaption, folder_.File("big.enc"));
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = program_->WaitForSaveDialog()) != nullptr; }, std::chrono::seconds(120)));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(progress); })) << "shown over the save dialog";
  program_->ConfirmSaveDialog(dialog, "big.out");
  progress = WaitForProgressWindow(*program_, Text::DecryptingCaption);
  ASSERT_NE(progress, nullptr) << "no progress window while decrypting";
  ExpectShowing(progress, Text::DecryptingCaption, folder_.File("big.enc"));
  Screenshot("progress-decrypt-win32.png");
  ExpectMessage(*program_, Cp936(Text::SuccessTitle),
                Cp936FormatText(Text::DecryptedSuccess, {folder_.File("big.out")}), BoxIcon::Information);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(progress); }));
}

TEST_F(ProgressTest, CancelWhileEncryptingVerifyingOrDecryptingLeavesTheFolderAsBefore) {
  ASSERT_TRUE(MakeSparseFile(folder_.File("big.bin"), kLongSize));
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder_.File("big.bin"), folder_.File("big.enc"), "pw", nullptr),
            EncryptOutcome::Written);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  struct Case {
    Text stage;
    ControlId button;
    const char* source;
  };
  for (const Case& c : {Case{Text::EncryptingCaption, ControlId::EncryptButton, "big.bin"},
                        Case{Text::VerifyingCaption, ControlId::DecryptButton, "big.enc"},
                        Case{Text::DecryptingCaption, ControlId::DecryptButton, "big.enc"}}) {
    SCOPED_TRACE(Utf8(c.stage));
    const std::vector<std::string> before = NamesIn(folder_.path());
    StartJob(c.button, c.source, "out.bin");
    if (c.stage == Text::DecryptingCaption) {
      ASSERT_NO_FATAL_FAILURE(AnswerSaveDialog("out.bin"));
    }
    HWND progress = WaitForProgressWindow(*program_, c.stage);
    ASSERT_NE(progress, nullptr);
    PressCancel(progress);
    // Cancelled while verifying, no output was chosen yet.
    const std::string cancelled =
        c.stage == Text::VerifyingCaption
            ? Cp936FormatText(Text::CancelledBeforeOutput, {folder_.File(c.source)})
            : Cp936FormatText(Text::CancelledFile, {folder_.File("out.bin"), folder_.File(c.source)});
    ExpectMessage(*program_, Cp936(Text::CancelledTitle), cancelled, BoxIcon::Information);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(progress); }));
    EXPECT_TRUE(program_->NoMessageBox()) << "no save dialog after a cancelled verify";
    ExpectNames(before);
    EXPECT_EQ(program_->Caption(), "Zorvanel");
  }
}

// A failure found late (a byte changed near the end of the content) keeps
// the window, in its error state, while the box says why; it goes with the box.
TEST_F(ProgressTest, AFailedJobsWindowShowsTheFailureUntilItsBoxIsClosed) {
  ASSERT_TRUE(MakeSparseFile(folder_.File("big.bin"), kLongSize));
  const std::string encrypted = folder_.File("big.enc");
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder_.File("big.bin"), encrypted, "pw", nullptr), EncryptOutcome::Written);
  HANDLE file = CreateFileA(encrypted.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER late;
  late.QuadPart = kLongSize / 4 * 3;
  char byte = 0;
  DWORD moved = 0;
  ASSERT_TRUE(SetFilePointerEx(file, late, nullptr, FILE_BEGIN) && ReadFile(file, &byte, 1, &moved, nullptr));
  byte = static_cast<char>(byte ^ 0x40);
  ASSERT_TRUE(SetFilePointerEx(file, late, nullptr, FILE_BEGIN) && WriteFile(file, &byte, 1, &moved, nullptr));
  CloseHandle(file);
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  StartJob(ControlId::DecryptButton, "big.enc", "");
  HWND progress = WaitForProgressWindow(*program_, Text::VerifyingCaption);
  ASSERT_NE(progress, nullptr);
  const auto box = program_->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, Cp936(Text::ErrorTitle));
  EXPECT_EQ(box->icon, BoxIcon::Error);
  EXPECT_TRUE(WaitUntil([&] { return PartText(progress, ProgressControlId::Detail) == Utf8(Text::ErrorTitle); }));
  EXPECT_TRUE(IsWindowVisible(progress)) << "the failure is not shown";
  EXPECT_FALSE(IsWindowEnabled(Part(progress, ProgressControlId::Cancel)));
  Screenshot("progress-failed-win32.png");
  program_->CloseMessageBox(*box);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(progress); })) << "the window outlived its job";
  EXPECT_TRUE(program_->NoMessageBox()) << "no save dialog after a failed verify";
}

TEST_F(ProgressTest, CancelInTheThirdOfFiveFilesKeepsTheFirstTwoAndNothingOfTheRest) {
  const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"};
  std::string arguments;
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::string path = folder_.File(names[index]);
    // The first two are short; those after take long, whichever run side by side.
    ASSERT_TRUE(index < 2 ? WriteWholeFile(path, SampleContent(100000, static_cast<std::uint32_t>(index)))
                          : MakeSparseFile(path, kLongSize));
    arguments += "\"" + path + "\" ";
  }
  const std::vector<std::string> before = NamesIn(folder_.path());
  program_ = Start(arguments);
  ASSERT_TRUE(program_->started());
  program_->SetText(ControlId::PasswordBox, "pw");
  program_->SetText(ControlId::ConfirmationBox, "pw");
  program_->Click(ControlId::EncryptButton);
  HWND dialog = program_->WaitForFolderDialog();
  ASSERT_NE(dialog, nullptr) << "no folder dialog";
  // Its tree of the temporary folder fills slowly on a busy machine.
  WaitUntil([&] { return program_->FolderDialogShows(dialog, folder_.path()); }, std::chrono::seconds(90));
  program_->ConfirmFolderDialog(dialog, folder_.path());

  HWND progress = nullptr;
  // The third file, alone or with the fourth beside it.
  const std::string c = folder_.File("c.bin");
  const std::vector<std::string> third = {FormatText(Text::ProgressFileOf, {"3", "5", c}),
                                          FormatText(Text::ProgressFilesAtOnce, {"3", "5", c, "2"})};
  ASSERT_TRUE(WaitUntil(
      [&] {
        progress = WaitForProgressWindow(*program_, Text::EncryptingCaption);
        if (progress == nullptr) return false;
        const std::string line = PartText(progress, ProgressControlId::File);
        return std::find(third.begin(), third.end(), line) != third.end();
      },
      std::chrono::seconds(60)))
      << (progress != nullptr ? PartText(progress, ProgressControlId::File) : "no progress window");
  Screenshot("progress-third-of-five-win32.png");
  PressCancel(progress);
  const auto box = program_->WaitForMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->title, Cp936(Text::CancelledTitle));
  EXPECT_TRUE(StartsWith(box->text, Cp936FormatText(Text::CancelledSummary, {"2", "0", "3"}))) << box->text;
  program_->CloseMessageBox(*box);

  std::vector<std::string> expected = before;
  expected.push_back(Cp936(Text::EncryptedPrefix) + "a.bin");
  expected.push_back(Cp936(Text::EncryptedPrefix) + "b.bin");
  std::sort(expected.begin(), expected.end());
  ExpectNames(expected);
}

TEST_F(ProgressTest, TwoJobsSideBySideHaveTwoWindowsAndCancellingOneLetsTheOtherFinish) {
  ASSERT_TRUE(MakeSparseFile(folder_.File("first.bin"), kLongSize));
  ASSERT_TRUE(MakeSparseFile(folder_.File("second.bin"), kLongSize));
  const std::vector<std::string> before = NamesIn(folder_.path());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // Both save dialogs open, then both answered: the jobs run side by side.
  program_->SetText(ControlId::PathBox, folder_.File("first.bin"));
  program_->Click(ControlId::EncryptButton);
  ASSERT_NE(program_->WaitForSaveDialog(), nullptr);
  program_->SetText(ControlId::PathBox, folder_.File("second.bin"));
  program_->Click(ControlId::EncryptButton);
  const std::vector<HWND> dialogs = program_->WaitForSaveDialogs(2);
  ASSERT_EQ(dialogs.size(), 2u);
  for (HWND dialog : dialogs) {
    const bool first = program_->SaveDialogName(dialog) == Cp936(Text::EncryptedPrefix) + "first.bin";
    program_->ConfirmSaveDialog(dialog, first ? "first.enc" : "second.enc");
  }

  std::vector<HWND> windows;
  ASSERT_TRUE(WaitUntil([&] { return (windows = ProgressWindowsOf(*program_)).size() == 2; }, std::chrono::seconds(60)))
      << windows.size() << " progress windows; files: " << ::testing::PrintToString(NamesIn(folder_.path()));
  EXPECT_FALSE(Overlap(windows[0], windows[1])) << "one progress window covers the other";
  EXPECT_FALSE(Overlap(windows[0], program_->window()));
  EXPECT_FALSE(Overlap(windows[1], program_->window()));
  Screenshot("progress-two-jobs-win32.png");

  const bool firstIsFirst = PartText(windows[0], ProgressControlId::File) == folder_.File("first.bin");
  PressCancel(firstIsFirst ? windows[0] : windows[1]);
  // The cancelled job's box, then the other's success, each closed as it comes.
  std::vector<std::string> titles;
  std::vector<std::string> texts;
  for (int count = 0; count < 2; ++count) {
    std::optional<MessageBoxSeen> box;
    WaitUntil([&] { return (box = program_->WaitForMessageBox()).has_value(); }, std::chrono::seconds(120));
    ASSERT_TRUE(box.has_value()) << "box " << count;
    titles.push_back(box->title);
    texts.push_back(box->text);
    program_->CloseMessageBox(*box);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{Cp936(Text::CancelledTitle), Cp936(Text::SuccessTitle)}));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       Cp936FormatText(Text::CancelledFile,
                                  {folder_.File("first.enc"), folder_.File("first.bin")}),
                       Cp936FormatText(Text::EncryptedSuccess, {folder_.File("second.enc")})}));
  std::vector<std::string> expected = before;
  expected.push_back("second.enc");
  std::sort(expected.begin(), expected.end());
  ExpectNames(expected);
  EXPECT_EQ(VerifyFile(SystemFiles(), folder_.File("second.enc"), "pw", nullptr),
            DecryptOutcome::Verified)
      << "the job left running wrote its whole file";
}

}  // namespace
}  // namespace zorvanel::ui
