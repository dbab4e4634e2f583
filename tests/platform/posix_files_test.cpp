#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "container/file_size_limit.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Files& files() { return SystemFiles(); }

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(PosixFilesTest, TemporaryBesideTheTargetReplacesItByRename) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  testing::WriteBytes(target, BytesOf("old content"));

  std::string temporary;
  auto file = files().CreateTemporaryBeside(target, temporary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FolderOf(temporary), FolderOf(target));
  EXPECT_EQ(NameOf(temporary).front(), '.') << "hidden while it is being written";
  EXPECT_EQ(files().Open(temporary, Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr)
      << "nobody else may open it meanwhile";

  std::string second;
  auto other = files().CreateTemporaryBeside(target, second);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(second, temporary);
  other.reset();
  EXPECT_TRUE(files().Remove(second));

  ASSERT_TRUE(file->Write(BytesOf("new")));
  ASSERT_TRUE(file->Close());
  const mode_t mask = umask(0);
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(temporary.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "the finished file gets ordinary permissions";

  ASSERT_TRUE(files().Replace(temporary, target));
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
  EXPECT_FALSE(files().Replace(temporary, target)) << "the temporary is gone";
}

TEST(PosixFilesTest, TemporaryBesideATargetWithALongName) {
  TempFolder folder;
  std::string temporary;
  auto file = files().CreateTemporaryBeside(folder.File(std::string(250, 'n')), temporary);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FolderOf(temporary), folder.path().string());
  EXPECT_EQ(files().CreateTemporaryBeside(folder.File("missing/out.bin"), temporary), nullptr);
}

TEST(PosixFilesTest, SameFileFollowsLinksAndSpellings) {
  TempFolder folder;
  const std::string original = folder.File("a.bin");
  const std::string twin = folder.File("b.bin");
  testing::WriteBytes(original, BytesOf("same"));
  testing::WriteBytes(twin, BytesOf("same"));
  ASSERT_EQ(link(original.c_str(), folder.File("hard").c_str()), 0);
  ASSERT_EQ(symlink(original.c_str(), folder.File("soft").c_str()), 0);

  EXPECT_TRUE(files().SameFile(original, folder.File("hard")));
  EXPECT_TRUE(files().SameFile(original, folder.File("soft")));
  EXPECT_TRUE(files().SameFile(original, folder.path().string() + "/./a.bin"));
  EXPECT_FALSE(files().SameFile(original, twin)) << "equal content is not the same file";
  EXPECT_FALSE(files().SameFile(original, folder.File("missing")));
  EXPECT_FALSE(files().SameFile(folder.File("missing"), folder.File("missing")));
}

TEST(PosixFilesTest, KindAndExistence) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("x"));
  ASSERT_EQ(symlink(folder.path().c_str(), folder.File("to-folder").c_str()), 0);
  ASSERT_EQ(symlink(folder.File("nowhere").c_str(), folder.File("dangling").c_str()), 0);

  EXPECT_EQ(files().Kind(file), PathKind::RegularFile);
  EXPECT_EQ(files().Kind(folder.path().string()), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("to-folder")), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("missing")), PathKind::Missing);
  EXPECT_EQ(files().Kind("/dev/null"), PathKind::Other);

  EXPECT_TRUE(files().Exists(file));
  EXPECT_TRUE(files().Exists(folder.path().string()));
  EXPECT_TRUE(files().Exists(folder.File("dangling"))) << "something is there";
  EXPECT_FALSE(files().Exists(folder.File("missing")));
  EXPECT_FALSE(files().Exists(""));
}

TEST(PosixFilesTest, FolderDoesNotOpenAsAFile) {
  TempFolder folder;
  for (const Access access : {Access::Read, Access::Write, Access::ReadWrite}) {
    EXPECT_EQ(files().Open(folder.path().string(), access, Disposition::OpenExisting, Share::ReadWrite), nullptr);
  }
}

TEST(PosixFilesTest, ShortWriteIsAFailure) {
  TempFolder folder;
  auto file = files().Open(folder.File("limited.bin"), Access::Write, Disposition::CreateAlways, Share::ReadWrite);
  ASSERT_NE(file, nullptr);
  {
    testing::ScopedFileSizeLimit limit(10);
    EXPECT_FALSE(file->Write(Bytes(20, 1)));
  }
  EXPECT_FALSE(file->Close()) << "not everything written reached the file";

  auto full = files().Open("/dev/full", Access::Write, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->Write(Bytes(5, 1)));
}

TEST(PosixFilesTest, ShareNoneExcludesEveryOtherOpener) {
  TempFolder folder;
  const std::string path = folder.File("locked.bin");
  testing::WriteBytes(path, BytesOf("data"));
  auto reader = files().Open(path, Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  auto another = files().Open(path, Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(files().Open(path, Access::Write, Disposition::CreateAlways, Share::None), nullptr);
  reader.reset();
  another.reset();

  auto alone = files().Open(path, Access::ReadWrite, Disposition::OpenExisting, Share::None);
  ASSERT_NE(alone, nullptr);
  for (const Share share : {Share::ReadWrite, Share::WriteOnly, Share::ReadOnly, Share::None}) {
    EXPECT_EQ(files().Open(path, Access::Write, Disposition::CreateAlways, share), nullptr);
  }
  EXPECT_EQ(testing::ReadBytes(path), BytesOf("data")) << "a refused open truncates nothing";
}

TEST(PosixFilesTest, PositionFollowsReadsAndSeeksAndIsUnknownOnceClosed) {
  TempFolder folder;
  const std::string path = folder.File("data.bin");
  testing::WriteBytes(path, BytesOf("0123456789"));
  auto file = files().Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Seek(2, Origin::Begin));
  Bytes ahead(4);
  EXPECT_EQ(file->Read(ahead), 4u);
  EXPECT_EQ(ahead, BytesOf("2345"));
  EXPECT_EQ(file->Position(), 6);
  ASSERT_TRUE(file->Seek(-1, Origin::End));
  EXPECT_EQ(file->Position(), 9);
  ASSERT_TRUE(file->Seek(-2, Origin::Current));
  EXPECT_EQ(file->Position(), 7);
  EXPECT_FALSE(file->Seek(-1, Origin::Begin));
  EXPECT_EQ(file->Size(), 10);
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(file->Position(), std::nullopt) << "a closed file has no position, not position 0";
}

TEST(PosixFilesTest, RemoveIsTrueWhenTheFileIsGone) {
  TempFolder folder;
  const std::string path = folder.File("gone.bin");
  testing::WriteBytes(path, BytesOf("x"));
  EXPECT_TRUE(files().Remove(path));
  EXPECT_FALSE(files().Exists(path));
  EXPECT_TRUE(files().Remove(path));
}

}  // namespace
}  // namespace zorvanel
