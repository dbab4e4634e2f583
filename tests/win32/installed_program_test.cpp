// The installed program as the shell starts it: the Explorer verb's command
// from the registry, the Send To and Start-menu shortcuts, and the
// installer's version block next to the program's. Run by
// tests/packaging/windows_installer.sh after a silent install, which names the
// installer in ZORVANEL_INSTALLER; skipped without it.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "win32/program_driver.h"
#include "win32/windows_disk.h"

namespace zorvanel::ui {
namespace {

std::string KnownFolder(int folder) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path))) return std::string();
  return path;
}

// A command-line argument in double quotes. (Built with +=: GCC 12 warns
// falsely about "literal" + std::string here.)
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

std::optional<std::string> RegistryText(const char* key, const char* value) {
  char data[1024] = {};
  DWORD size = sizeof(data);
  if (RegGetValueA(HKEY_CURRENT_USER, key, value, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(data);
}

struct ShortcutTarget {
  std::string path;
  std::string arguments;
};

// What a .lnk file starts, read the way the shell reads it. COM is ready:
// ui_test_main initialises OLE for the whole run.
std::optional<ShortcutTarget> ReadShortcut(const std::string& shortcut) {
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  std::optional<ShortcutTarget> target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    std::wstring wide(MAX_PATH, L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, shortcut.c_str(), -1, wide.data(), static_cast<int>(wide.size()))));
    char path[MAX_PATH] = {};
    char arguments[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)) &&
        SUCCEEDED(link->GetArguments(arguments, MAX_PATH))) {
      target = ShortcutTarget{path, arguments};
    }
    file->Release();
  }
  link->Release();
  return target;
}

struct VersionBlock {
  std::string productName;
  std::string productVersion;
  std::string fileVersion;
  std::string fileDescription;
  DWORD fixedVersionMS = 0;
  DWORD fixedVersionLS = 0;
};

// The version block of a file, in whatever language and code page it declares.
std::optional<VersionBlock> ReadVersionBlock(const std::string& file) {
  DWORD ignored = 0;
  std::vector<char> data(GetFileVersionInfoSizeA(file.c_str(), &ignored));
  if (data.empty() || !GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(data.size()), data.data())) {
    return std::nullopt;
  }
  const WORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(const_cast<WORD**>(&translation)),
                      &length) ||
      length < 4) {
    return std::nullopt;
  }
  char block[64];
  std::snprintf(block, sizeof(block), "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  auto text = [&](const char* name) {
    char* value = nullptr;
    UINT size = 0;
    const std::string query = block + std::string(name);
    if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &size)) return std::string();
    return std::string(value);
  };
  VersionBlock version{text("ProductName"), text("ProductVersion"), text("FileVersion"), text("FileDescription")};
  VS_FIXEDFILEINFO* fixed = nullptr;
  if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) {
    version.fixedVersionMS = fixed->dwFileVersionMS;
    version.fixedVersionLS = fixed->dwFileVersionLS;
  }
  return version;
}

std::size_t VisibleMainWindows(DWORD processId) {
  struct Count {
    DWORD processId;
    std::size_t windows = 0;
  } count{processId};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& c = *reinterpret_cast<Count*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof(name));
        if (owner == c.processId && IsWindowVisible(window) && std::string(name) == kMainWindowClass) ++c.windows;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.windows;
}

class InstalledProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* installer = std::getenv("ZORVANEL_INSTALLER");
    if (installer == nullptr) GTEST_SKIP() << "ZORVANEL_INSTALLER is not set";
    installer_ = WindowsPathOf(installer);
    // A Chinese name with a space: the verb's quotes must keep it whole.
    ASSERT_TRUE(WriteWholeFile(firstFile(), Bytes("first")));
    ASSERT_TRUE(WriteWholeFile(secondFile(), Bytes("second")));
  }
  [[nodiscard]] std::string firstFile() const { return folder_.File("\xce\xc4\xbc\xfe one.txt"); }  // 文件 one.txt
  [[nodiscard]] std::string secondFile() const { return folder_.File("two.txt"); }
  [[nodiscard]] static std::string installedProgram() {
    return KnownFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Zorvanel\\Zorvanel.exe";
  }

  std::string installer_;
  WindowsTempFolder folder_;
};

TEST_F(InstalledProgramTest, ExplorerVerbOpensTheFileInTheWindow) {
  const std::optional<std::string> command = RegistryText("Software\\Classes\\*\\shell\\Zorvanel\\command", nullptr);
  ASSERT_TRUE(command.has_value());
  ASSERT_EQ(*command, Quoted(installedProgram()) + " \"%1\"");

  // Explorer puts the chosen file's full path where %1 stands.
  const std::size_t placeholder = command->find("%1");
  const std::string line = command->substr(0, placeholder) + firstFile() + command->substr(placeholder + 2);
  ProgramDriver program(installedProgram(), line);
  ASSERT_TRUE(program.started()) << line;
  EXPECT_EQ(program.Text(ControlId::PathBox), firstFile());
}

// Wine names itself through ntdll; Windows has no such function.
bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A double click opens a file by its extension's type: .zvn names ours, whose
// open command the system resolves (AssocQueryString, as Explorer does) and
// which starts the window with the file in the path box.
TEST_F(InstalledProgramTest, DoubleClickOnAStrongFileOpensItInTheWindow) {
  EXPECT_EQ(RegistryText("Software\\Classes\\.zvn", nullptr), "Zorvanel.StrongFile");
  const std::optional<std::string> command =
      RegistryText("Software\\Classes\\Zorvanel.StrongFile\\shell\\open\\command", nullptr);
  ASSERT_TRUE(command.has_value());
  ASSERT_EQ(*command, Quoted(installedProgram()) + " \"%1\"");
  // Windows resolves the command through the per-user classes merged into
  // HKEY_CLASSES_ROOT. Wine's AssocQueryString does not look at the per-user
  // classes, so there the command read above is the one a double click runs.
  char resolved[1024] = {};
  DWORD size = sizeof(resolved);
  const HRESULT found = AssocQueryStringA(0, ASSOCSTR_COMMAND, ".zvn", "open", resolved, &size);
  if (!RunsUnderWine()) {
    ASSERT_EQ(found, S_OK);
    EXPECT_EQ(std::string(resolved), *command);
  }

  const std::string file = folder_.File("\xce\xc4\xbc\xfe one.txt.zvn");  // 文件 one.txt.zvn
  ASSERT_TRUE(WriteWholeFile(file, Bytes("strong")));
  const std::size_t placeholder = command->find("%1");
  const std::string line = command->substr(0, placeholder) + file + command->substr(placeholder + 2);
  ProgramDriver program(installedProgram(), line);
  ASSERT_TRUE(program.started()) << line;
  EXPECT_EQ(program.Text(ControlId::PathBox), file);
}

TEST_F(InstalledProgramTest, SendToStartsOneWindowForSeveralFiles) {
  const std::optional<ShortcutTarget> target = ReadShortcut(KnownFolder(CSIDL_SENDTO) + "\\Zorvanel.lnk");
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->path, installedProgram());
  EXPECT_EQ(target->arguments, "");

  // Send To starts the shortcut's program once, with every selected file as
  // an argument. The window takes them all, one per line as a drop does.
  const std::string line = Quoted(target->path) + " " + Quoted(firstFile()) + " " + Quoted(secondFile());
  ProgramDriver program(target->path, line);
  ASSERT_TRUE(program.started()) << line;
  EXPECT_EQ(program.Text(ControlId::PathBox), firstFile() + "\r\n" + secondFile() + "\r\n");
  EXPECT_EQ(VisibleMainWindows(program.processId()), 1u);
}

TEST_F(InstalledProgramTest, StartMenuShortcutStartsTheProgram) {
  const std::optional<ShortcutTarget> target = ReadShortcut(KnownFolder(CSIDL_PROGRAMS) + "\\Zorvanel.lnk");
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->path, installedProgram());
  EXPECT_EQ(target->arguments, "");
  ProgramDriver program(target->path, Quoted(target->path));
  EXPECT_TRUE(program.started());
}

TEST_F(InstalledProgramTest, InstallerCarriesTheProgramsVersion) {
  const std::optional<VersionBlock> setup = ReadVersionBlock(installer_);
  const std::optional<VersionBlock> program = ReadVersionBlock(installedProgram());
  ASSERT_TRUE(setup.has_value()) << installer_;
  ASSERT_TRUE(program.has_value());
  EXPECT_EQ(setup->productName, "Zorvanel");
  EXPECT_EQ(setup->productName, program->productName);
  EXPECT_EQ(setup->productVersion, program->productVersion);
  EXPECT_EQ(setup->fileVersion, program->fileVersion);
  EXPECT_EQ(setup->fileDescription, program->fileDescription);
  EXPECT_EQ(setup->fixedVersionMS, program->fixedVersionMS);
  EXPECT_EQ(setup->fixedVersionLS, program->fixedVersionLS);
}

}  // namespace
}  // namespace zorvanel::ui
