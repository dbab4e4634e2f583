// The Windows program and the Windows zorvanel-cli ended in the middle of a
// file: terminated, or the window closed while its job runs. The output is
// delete-pending from the moment it exists, so the system removes it with the
// process and the folder is left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "platform/files.h"
#include "win32/ui_fixture.h"

namespace zorvanel::ui {
namespace {

// Large enough that the work takes a while; Wine makes it sparse, so instantly.
constexpr LONGLONG kSourceSize = LONGLONG{320} << 20;

// The file is sized to kSourceSize (320 << 20 = 335544320 bytes) by moving the end, not by writing
// data. It returns false if creating, seeking or setting the end fails, and the handle is closed
// either way.
bool MakeLargeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  size.QuadPart = kSourceSize;
  const bool made = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return made;
}

struct Entry {
  std::string name;
  ULONGLONG size = 0;
};

// The files in the folder, without "." and "..", with 64-bit sizes built from the two 32-bit
// halves: high 1 and low 0 give 4294967296. An empty list is returned when the search cannot
// start.
std::vector<Entry> Entries(const std::string& folder) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, (ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const Entry& entry : Entries(folder)) names.push_back(entry.name);
  // The names are sorted, so comparing two listings does not depend on the order of enumeration.
  std::sort(names.begin(), names.end());
  return names;
}

// True once a staged output ("~NAME.zorvanel-XXXXXX") has taken bytes.
bool StagedOutputHasBytes(const std::string& folder) {
  for (const Entry& entry : Entries(folder)) {
    // rfind('~', 0) == 0 tests only for a leading "~". A size above zero skips a staged file that
    // exists but has had nothing written yet.
    if (entry.name.rfind('~', 0) == 0 && entry.name.find(".zorvanel-") != std::string::npos && entry.size > 0) {
      return true;
    }
  }
  return false;
}

class KilledJobsTest : public ZorvanelWindowTest {
 protected:
  void SetUp() override {
    ZorvanelWindowTest::SetUp();
    ASSERT_TRUE(MakeLargeFile(folder_.File("big.bin")));
    // Each test gets the large source and a "pw" file holding the password with a trailing
    // newline.
    ASSERT_TRUE(WriteWholeFile(folder_.File("pw"), Bytes("pw\n")));
  }

  void MakeEncrypted() const {
    // The engine writes big.enc directly, without any window, so the decrypt cases start from a
    // valid encrypted file of the same size class.
    ASSERT_EQ(EncryptFileTo(SystemFiles(), folder_.File("big.bin"), folder_.File("big.enc"), "pw", nullptr),
              EncryptOutcome::Written);
  }

  // Starts a job in the window and answers its save dialog with name.
  std::unique_ptr<ProgramDriver> StartJob(ControlId button, const std::string& source, const std::string& name) const {
    auto program = Start();
    if (!program->started()) return program;
    program->SetText(ControlId::PathBox, folder_.File(source));
    program->SetText(ControlId::PasswordBox, "pw");
    program->SetText(ControlId::ConfirmationBox, "pw");
    program->Click(button);
    // Decrypting verifies the whole file before the dialog: a long wait.
    HWND dialog = nullptr;
    // WaitForSaveDialog is retried for up to 120 seconds. The assignment inside the lambda keeps
    // the handle that was found.
    WaitUntil([&] { return (dialog = program->WaitForSaveDialog()) != nullptr; }, std::chrono::seconds(120));
    // EXPECT is used here because this function returns a value, so ASSERT cannot be used. The
    // caller still gets the program to check or stop.
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr) program->ConfirmSaveDialog(dialog, name);
    return program;
  }

  // The folder as it was, polled for a while: the system removes a
  // delete-pending file once the dead process's handles are gone.
  void ExpectFolderAsBefore(const std::vector<std::string>& before) const {
    // The result of the poll is ignored; the following EXPECT reports any names that never went
    // away.
    WaitUntil([&] { return Names(folder_.path()) == before; });
    EXPECT_EQ(Names(folder_.path()), before);
  }
};

TEST_F(KilledJobsTest, WindowTerminatedOrClosedMidJobLeavesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeEncrypted());
  struct Case {
    const char* what;
    ControlId button;
    const char* source;
    bool closeWindow;
  };
  for (const Case& c : {Case{"encrypt, terminated", ControlId::EncryptButton, "big.bin", false},
                        Case{"encrypt, window closed", ControlId::EncryptButton, "big.bin", true},
                        Case{"decrypt, terminated", ControlId::DecryptButton, "big.enc", false},
                        Case{"decrypt, window closed", ControlId::DecryptButton, "big.enc", true}}) {
    SCOPED_TRACE(c.what);
    // The listing is taken again for each case, so every case is compared with the folder as the
    // earlier cases left it.
    const std::vector<std::string> before = Names(folder_.path());
    auto program = StartJob(c.button, c.source, "out.bin");
    ASSERT_TRUE(program->started());
    // The process is ended only after the staged output holds bytes, so it dies in the middle of
    // writing.
    ASSERT_TRUE(WaitUntil([&] { return StagedOutputHasBytes(folder_.path()); }, std::chrono::seconds(120)))
        << "the output never took bytes";
    if (c.closeWindow) {
      // WM_CLOSE is posted while the job runs, and the program must then exit by itself.
      PostMessageA(program->window(), WM_CLOSE, 0, 0);
      EXPECT_TRUE(program->WaitForExit().has_value()) << "closing the window ends the program";
    } else {
      program->Terminate();
    }
    ExpectFolderAsBefore(before);
  }
}

TEST_F(KilledJobsTest, CommandLineTerminatedMidJobLeavesNothing) {
  if (builtCli.empty()) GTEST_SKIP() << "no zorvanel-cli.exe given";
  ASSERT_NO_FATAL_FAILURE(MakeEncrypted());
  for (const char* job : {"encrypt -q -p pw big.bin out.bin", "decrypt -q -p pw big.enc out.bin"}) {
    SCOPED_TRACE(job);
    const std::vector<std::string> before = Names(folder_.path());
    std::string commandLine = "\"" + builtCli + "\" " + job;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(builtCli.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, folder_.path().c_str(), &startup, &process));
    const bool started = WaitUntil([&] { return StagedOutputHasBytes(folder_.path()); }, std::chrono::seconds(120));
    TerminateProcess(process.hProcess, 1);
    // The test waits for the process to end before closing its handles, so the polled folder
    // reflects a dead process.
    WaitForSingleObject(process.hProcess, 20000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(started) << "the output never took bytes";
    ExpectFolderAsBefore(before);
  }
}

TEST_F(KilledJobsTest, CommandLineLeavesAFileThatAppearedMidJobAndFails) {
  if (builtCli.empty()) GTEST_SKIP() << "no zorvanel-cli.exe given";
  std::string commandLine = "\"" + builtCli + "\" encrypt -q -p pw big.bin out.bin";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(builtCli.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             folder_.path().c_str(), &startup, &process));
  EXPECT_TRUE(WaitUntil([&] { return StagedOutputHasBytes(folder_.path()); }, std::chrono::seconds(120)));
  // out.bin appears while the CLI is still working. The CLI must leave it untouched and exit with
  // code 1.
  ASSERT_TRUE(WriteWholeFile(folder_.File("out.bin"), Bytes("theirs")));
  WaitForSingleObject(process.hProcess, 120000);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 1u);
  EXPECT_EQ(ReadWholeFile(folder_.File("out.bin")), Bytes("theirs"));
  WaitUntil([&] { return !StagedOutputHasBytes(folder_.path()); });
  // After the CLI has failed, the folder holds exactly these four names, and no staged file is
  // left behind.
  EXPECT_EQ(Names(folder_.path()), (std::vector<std::string>{"Zorvanel.exe", "big.bin", "out.bin", "pw"}));
}

}  // namespace
}  // namespace zorvanel::ui
