#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "platform/path_conventions.h"
#include "platform/text_codec.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Files& files() { return SystemFiles(); }

// The one name in the folder that is not the target, or "".
std::string StagedName(const TempFolder& folder, const std::string& target) {
  for (const std::string& name : folder.Names()) {
    if (name != target) return name;
  }
  return {};
}

// Only a file on a disk is opened for reading: a pipe (which another process
// serves), the null device and a folder are refused, and nothing is read
// from them.
TEST(WindowsFilesTest, OpenRegularOpensOnlyFilesOnADisk) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("content"));
  const std::string pipeName = "\\\\.\\pipe\\zorvanel-open-regular-" + std::to_string(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64,
                                       64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

  for (const std::string& refused : {pipeName, std::string("NUL"), folder.path().string(), folder.File("missing")}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(files().OpenRegular(refused, Share::ReadWrite), nullptr);
  }
  CloseHandle(pipe);
  auto reader = files().OpenRegular(file, Share::ReadOnly);
  ASSERT_NE(reader, nullptr);
  Bytes bytes(7);
  EXPECT_EQ(reader->Read(bytes), 7u);
  EXPECT_EQ(bytes, BytesOf("content"));
}

// Folders made for an output go again when it is never named; with it, they stay.
TEST(WindowsFilesTest, FoldersMadeForAnOutputStayOnlyWithIt) {
  TempFolder folder;
  {
    auto abandoned = files().StageMakingFolders(folder.File("out\\deep\\x.bin"));
    ASSERT_NE(abandoned, nullptr);
    ASSERT_TRUE(abandoned->content().Write(BytesOf("half")));
  }
  EXPECT_TRUE(folder.Names().empty());
  auto staged = files().StageMakingFolders(folder.File("out\\deep\\x.bin"));
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("whole")));
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(folder.File("out\\deep\\x.bin")), BytesOf("whole"));
}

TEST(WindowsFilesTest, StagedOutputReplacesTheTargetOnlyWhenPublished) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  testing::WriteBytes(target, BytesOf("old content"));
  auto staged = files().Stage(target);
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("new")));
  const std::string staging = StagedName(folder, "out.bin");
  EXPECT_EQ(staging.rfind("~out.bin.zorvanel-", 0), 0u) << staging;
  EXPECT_EQ(files().Open(folder.File(staging), Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr)
      << "nobody else may open it meanwhile";
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("old content"));
  ASSERT_EQ(staged->Publish(true), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(WindowsFilesTest, StagedOutputVanishesUnlessPublished) {
  TempFolder folder;
  {
    auto staged = files().Stage(folder.File("out.bin"));
    ASSERT_NE(staged, nullptr);
    ASSERT_TRUE(staged->content().Write(BytesOf("partial")));
  }
  EXPECT_TRUE(folder.Names().empty());

  auto staged = files().Stage(folder.File("new.bin"));
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("new")));
  testing::WriteBytes(folder.File("new.bin"), BytesOf("theirs"));
  EXPECT_EQ(staged->Publish(false), Publication::TargetExists) << "appeared meanwhile: not replaced";
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(folder.File("new.bin")), BytesOf("theirs"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bin"});
}

TEST(WindowsFilesTest, StagedOutputNeverReplacesAFolder) {
  TempFolder folder;
  ASSERT_TRUE(::CreateDirectoryA(folder.File("sub").c_str(), nullptr));
  auto staged = files().Stage(folder.File("sub"));
  ASSERT_NE(staged, nullptr);
  EXPECT_EQ(staged->Publish(true), Publication::TargetNotRegular);
  staged.reset();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
  EXPECT_EQ(files().Stage(folder.File(std::string(256, 'n'))), nullptr) << "a name NTFS cannot hold";
  EXPECT_EQ(files().Stage(folder.File("missing\\out.bin")), nullptr);
}

TEST(WindowsFilesTest, FindFirstExistenceKindAndIdentity) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("x"));
  testing::WriteBytes(folder.File("twin.bin"), BytesOf("x"));

  EXPECT_TRUE(files().Exists(file));
  EXPECT_TRUE(files().Exists(folder.path().string()));
  EXPECT_TRUE(files().Exists(folder.File("*.bin"))) << "a matching wildcard counts";
  EXPECT_FALSE(files().Exists(folder.File("*.txt")));
  EXPECT_FALSE(files().Exists(folder.File("missing")));

  EXPECT_EQ(files().Kind(file), PathKind::RegularFile);
  EXPECT_EQ(files().Kind(folder.path().string()), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("missing")), PathKind::Missing);

  std::string otherSpelling = file;
  std::replace(otherSpelling.begin(), otherSpelling.end(), '\\', '/');
  std::transform(otherSpelling.begin(), otherSpelling.end(), otherSpelling.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  EXPECT_TRUE(files().SameFile(file, otherSpelling));
  EXPECT_FALSE(files().SameFile(file, folder.File("twin.bin")));
  EXPECT_FALSE(files().SameFile(file, folder.File("missing")));

  EXPECT_TRUE(files().Remove(file));
  EXPECT_FALSE(files().Exists(file));
  EXPECT_TRUE(files().Remove(file));
}

TEST(WindowsTextCodecTest, StrictBothWays) {
  EXPECT_EQ(Utf8ToCp936("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(Utf8ToCp936(""), "");
  EXPECT_EQ(Utf8ToCp936("a\xFF" "b"), std::nullopt);
  EXPECT_EQ(Utf8ToCp936("a\xF0\x9F\x98\x80" "b"), std::nullopt) << "no code, no \"?\"";
  EXPECT_EQ(Cp936ToUtf8("\xC3\xDC\xC2\xEB"), "\xE5\xAF\x86\xE7\xA0\x81");
  EXPECT_EQ(Cp936ToUtf8("ab\x81"), std::nullopt);
  EXPECT_EQ(NativeConventions().separator, '\\');
  EXPECT_EQ(NativeConventions().charset, Charset::Utf8);
  EXPECT_FALSE(NativeConventions().doubleByteLeads);
  EXPECT_EQ(NativeConventions().passwordBytes("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
}

}  // namespace
}  // namespace zorvanel
