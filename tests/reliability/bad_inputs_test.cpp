// Inputs at the edges of what the engine and the naming functions accept:
// files of 0, 3 and 71 bytes, passwords of 1 and 10,000 bytes, a path of 300
// bytes, and code page 936 paths (the older Windows builds' spelling) whose
// double-byte characters end in the byte of "\".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file_encryption.h"
#include "engine/path_names.h"
#include "payload/payload_layout.h"
#include "platform/files.h"
#include "platform/path_conventions.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Encrypts content under password from source to an encrypted file and back
// to a decrypted one, all in folder; checks every step and the bytes.
void ExpectRoundTrip(const std::string& source, const Bytes& content, const std::string& password) {
  Files& files = SystemFiles();
  const std::string encrypted = source + ".enc";
  const std::string decrypted = source + ".dec";
  WriteBytes(source, content);
  ASSERT_EQ(EncryptFileTo(files, source, encrypted, password, nullptr), EncryptOutcome::Written);
  EXPECT_EQ(ReadBytes(encrypted).size(), content.size() + static_cast<std::size_t>(kContentPosition));
  ASSERT_EQ(DecryptFileTo(files, encrypted, decrypted, password, nullptr), DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(decrypted), content);
  EXPECT_EQ(ReadBytes(source), content);
}

TEST(BadInputsTest, TinyFilesEncryptAndDecryptWhole) {
  TempFolder folder;
  for (const std::size_t size : {0, 3, 71}) {
    SCOPED_TRACE(size);
    ExpectRoundTrip(folder.File("tiny"), PatternBytes(size, 1), "p");
  }
}

TEST(BadInputsTest, PasswordsOfOneAndTenThousandBytesWorkAndEveryByteCounts) {
  TempFolder folder;
  Files& files = SystemFiles();
  const Bytes longBytes = PatternBytes(10000, 2);
  std::string longPassword(longBytes.begin(), longBytes.end());
  for (char& byte : longPassword) byte = byte == '\0' ? 'z' : byte;

  for (const std::string& password : {std::string("x"), longPassword}) {
    SCOPED_TRACE(password.size());
    const std::string source = folder.File("secret");
    ExpectRoundTrip(source, PatternBytes(5000, 3), password);
    std::string other = password;
    other.back() = static_cast<char>(other.back() ^ 1);
    EXPECT_EQ(DecryptFileTo(files, source + ".enc", folder.File("other"), other, nullptr),
              DecryptOutcome::WrongPassword);
    EXPECT_FALSE(std::filesystem::exists(folder.File("other")));
  }
}

TEST(BadInputsTest, APathOfThreeHundredBytesWorks) {
  TempFolder folder;
  auto deep = folder.path() / std::string(100, 'd') / std::string(100, 'e');
  std::filesystem::create_directories(deep);
  const std::string source = (deep / std::string(120 - 4, 'n')).string() + ".txt";
  ASSERT_GE(source.size(), 300u);
  ExpectRoundTrip(source, PatternBytes(1000, 4), "password");
}

struct WindowsPath {
  const char* what;
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

// 昞 and 盶 were 95 5C and B1 5C in the older code page 936 spelling, their
// second byte a backslash; in the UTF-8 paths the programs speak no byte of
// them is one, and they stay whole.
constexpr WindowsPath kChinesePaths[] = {
    {"character in the name", "C:\\docs\\昞.txt", "C:\\docs", "昞.txt", ".txt"},
    {"name made of one such character", "C:\\docs\\昞", "C:\\docs", "昞", ""},
    {"character ending a folder", "C:\\昞\\a.txt", "C:\\昞", "a.txt", ".txt"},
    {"character before the dot", "D:\\x\\盶盶.盶", "D:\\x", "盶盶.盶", ".盶"},
    {"no separator at all", "昞昞", "", "昞昞", ""},
};

TEST(BadInputsTest, WindowsPathsNeverSplitAChineseCharacter) {
  for (const WindowsPath& row : kChinesePaths) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(FolderPart(row.path, kWindowsPaths), row.folder);
    EXPECT_EQ(FileNamePart(row.path, kWindowsPaths), row.name);
    EXPECT_EQ(ExtensionPart(row.path, kWindowsPaths), row.extension);
    EXPECT_EQ(SuggestedName(FileNamePart(row.path, kWindowsPaths), Text::EncryptedPrefix),
              std::string(TextOf(Text::EncryptedPrefix)) + row.name);
  }
}

TEST(BadInputsTest, AWindowsPathOfThreeHundredBytesIsNamedWhole) {
  const std::string folder = "C:\\" + std::string(150, 'f') + "\\昞" + std::string(40, 'g');
  const std::string name = std::string(100, 'n') + ".txt";
  const std::string path = folder + "\\" + name;
  ASSERT_GE(path.size(), 300u);
  EXPECT_EQ(FolderPart(path, kWindowsPaths), folder);
  EXPECT_EQ(FileNamePart(path, kWindowsPaths), name);
  EXPECT_EQ(ExtensionPart(path, kWindowsPaths), ".txt");
  const std::string decryptedPrefix(TextOf(Text::DecryptedPrefix));
  EXPECT_EQ(SuggestedName(decryptedPrefix + name, Text::EncryptedPrefix),
            std::string(TextOf(Text::EncryptedPrefix)) + name);
}

}  // namespace
}  // namespace zorvanel
