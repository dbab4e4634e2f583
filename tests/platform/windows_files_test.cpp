#include "platform/files.h"

#include <gtest/gtest.h>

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

TEST(WindowsFilesTest, TemporaryBesideTheTargetReplacesIt) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  testing::WriteBytes(target, BytesOf("old content"));
  std::string temporary;
  auto file = files().CreateTemporaryBeside(target, temporary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(temporary.substr(0, temporary.find_last_of('\\')), target.substr(0, target.find_last_of('\\')));
  EXPECT_EQ(files().Open(temporary, Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr)
      << "nobody else may open it meanwhile";
  ASSERT_TRUE(file->Write(BytesOf("new")));
  ASSERT_TRUE(file->Close());
  ASSERT_TRUE(files().Replace(temporary, target));
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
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

TEST(WindowsFilesTest, PositionFollowsReadsAndSeeksAndIsUnknownOnceClosed) {
  TempFolder folder;
  const std::string path = folder.File("data.bin");
  testing::WriteBytes(path, BytesOf("0123456789"));
  auto file = files().Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Seek(2, Origin::Begin));
  Bytes ahead(4);
  EXPECT_EQ(file->Read(ahead), 4u);
  EXPECT_EQ(file->Position(), 6);
  EXPECT_EQ(file->Size(), 10);
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(file->Position(), std::nullopt) << "a closed file has no position, not position 0";
}

TEST(WindowsTextCodecTest, StrictBothWays) {
  EXPECT_EQ(Utf8ToCp936("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(Utf8ToCp936(""), "");
  EXPECT_EQ(Utf8ToCp936("a\xFF" "b"), std::nullopt);
  EXPECT_EQ(Utf8ToCp936("a\xF0\x9F\x98\x80" "b"), std::nullopt) << "no code, no \"?\"";
  EXPECT_EQ(Cp936ToUtf8("\xC3\xDC\xC2\xEB"), "\xE5\xAF\x86\xE7\xA0\x81");
  EXPECT_EQ(Cp936ToUtf8("ab\x81"), std::nullopt);
  EXPECT_EQ(NativeConventions().separator, '\\');
  EXPECT_EQ(NativeConventions().charset, Charset::Cp936);
}

}  // namespace
}  // namespace zorvanel
