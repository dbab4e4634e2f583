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
#include "support/code_page_936_paths.h"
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

struct CodePage936Path {
  const char* what;
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

// 0x95 0x5C is one character of code page 936; its second byte is "\".
constexpr CodePage936Path kDoubleBytePaths[] = {
    {"trail byte in the name", "C:\\docs\\\x95\x5c.txt", "C:\\docs", "\x95\x5c.txt", ".txt"},
    {"name made of one such character", "C:\\docs\\\x95\x5c", "C:\\docs", "\x95\x5c", ""},
    {"trail byte ending a folder", "C:\\\x95\x5c\\a.txt", "C:\\\x95\x5c", "a.txt", ".txt"},
    {"trail byte before the dot", "D:\\x\\\xb1\x5c\xb1\x5c.\xb1\x5c", "D:\\x", "\xb1\x5c\xb1\x5c.\xb1\x5c",
     ".\xb1\x5c"},
    {"no separator at all", "\x95\x5c\x95\x5c", "", "\x95\x5c\x95\x5c", ""},
};

TEST(BadInputsTest, CodePage936PathsNeverSplitADoubleByteCharacter) {
  for (const CodePage936Path& row : kDoubleBytePaths) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(FolderPart(row.path, kCodePage936Paths), row.folder);
    EXPECT_EQ(FileNamePart(row.path, kCodePage936Paths), row.name);
    EXPECT_EQ(ExtensionPart(row.path, kCodePage936Paths), row.extension);
    const std::string prefix(TextOf(Text::EncryptedPrefix, Charset::Cp936));
    EXPECT_EQ(SuggestedName(FileNamePart(row.path, kCodePage936Paths), Text::EncryptedPrefix, Charset::Cp936),
              prefix + row.name);
  }
}

TEST(BadInputsTest, ACodePage936PathOfThreeHundredBytesIsNamedWhole) {
  const std::string folder = "C:\\" + std::string(150, 'f') + "\\\x95\x5c" + std::string(40, 'g');
  const std::string name = std::string(100, 'n') + ".txt";
  const std::string path = folder + "\\" + name;
  ASSERT_GE(path.size(), 300u);
  EXPECT_EQ(FolderPart(path, kCodePage936Paths), folder);
  EXPECT_EQ(FileNamePart(path, kCodePage936Paths), name);
  EXPECT_EQ(ExtensionPart(path, kCodePage936Paths), ".txt");
  const std::string decryptedPrefix(TextOf(Text::DecryptedPrefix, Charset::Cp936));
  EXPECT_EQ(SuggestedName(decryptedPrefix + name, Text::EncryptedPrefix, Charset::Cp936),
            std::string(TextOf(Text::EncryptedPrefix, Charset::Cp936)) + name);
}

}  // namespace
}  // namespace zorvanel
