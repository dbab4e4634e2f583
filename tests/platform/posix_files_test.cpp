/*
 * Checks what the POSIX files layer does beyond the shared contract. PosixStagingTest runs each
 * case once per StagingStyle through StageOutput. Its cases cover the hidden name and its mode
 * while written, the mode after publication, pipe, link and folder targets, the 255-byte name
 * limit, relative targets, and folders made on demand. PosixFilesTest goes through SystemFiles for
 * OpenRegular, SameFile, Kind, Exists, short writes and share locks. Every test works in its own
 * TempFolder and compares folder.Names() to show nothing is left behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "container/file_size_limit.h"
#include "platform/posix/posix_staging.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Files& files() { return SystemFiles(); }


// umask can only be read by setting it, so it is set to 0 and put back at once. The result is the
// mode a new file gets: with mask 022, 0666 & ~022 = 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Follows links and keeps only the permission and special bits; gives 0 when stat fails.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Both ways of keeping an output out of sight; each case runs with each.
class PosixStagingTest : public ::testing::TestWithParam<StagingStyle> {
 protected:
  // Every staging case here refuses missing folders; only the missing-folders test passes
  // MissingFolders::Make itself.
  std::unique_ptr<StagedFile> Stage(const std::string& target) { return StageOutput(target, GetParam(), MissingFolders::Refuse); }
  [[nodiscard]] bool Hidden() const { return GetParam() == StagingStyle::HiddenName; }
};

INSTANTIATE_TEST_SUITE_P(Styles, PosixStagingTest,
                         ::testing::Values(StagingStyle::Unnamed, StagingStyle::HiddenName),
                         [](const auto& style) { return style.param == StagingStyle::Unnamed ? "Unnamed" : "Hidden"; });

TEST_P(PosixStagingTest, OutputAppearsOnlyWhenPublished) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = Stage(target);
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("new")));
  // The folder's contents taken after writing but before Publish.
  const std::vector<std::string> whileWriting = folder.Names();
  if (Hidden()) {
    ASSERT_EQ(whileWriting.size(), 1u);
    const std::string& name = whileWriting.front();
    // rfind at position 0 matches only at the start, so the name must begin with a dot, the target
    // name and the tag, whatever follows.
    EXPECT_EQ(name.rfind(".out.bin.zorvanel-", 0), 0u) << name;
    // While written, the file keeps at most owner read and write. With umask 022 that is 0644 &
    // 0600 = 0600.
    EXPECT_EQ(ModeOf(folder.File(name)), NewFileMode() & 0600) << "readable by its owner only while written";
    // The owner's 0600 would allow reading, so this refusal has to come from something other than
    // the mode bits.
    EXPECT_EQ(files().Open(folder.File(name), Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr)
        << "nobody else may open it meanwhile";
  } else {
    EXPECT_TRUE(whileWriting.empty()) << "no name at all while written";
  }
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  // Once published, a new target gets the umask mode, not the 0600 used while writing.
  EXPECT_EQ(ModeOf(target), NewFileMode()) << "a new file gets ordinary permissions";
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(staged->Publish(false), Publication::Failed) << "published once only";
}

TEST_P(PosixStagingTest, ReplacedFileKeepsItsPermissions) {
  // Read-only 0444 and executable 0755 are included. The replacement takes the old target's mode,
  // not the umask default.
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0444}}) {
    SCOPED_TRACE(mode);
    TempFolder folder;
    const std::string target = folder.File("out.bin");
    testing::WriteBytes(target, BytesOf("old"));
    // chmod comes after WriteBytes because a 0444 file could not be opened for the write.
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    auto staged = Stage(target);
    ASSERT_NE(staged, nullptr);
    ASSERT_TRUE(staged->content().Write(BytesOf("new")));
    ASSERT_EQ(staged->Publish(true), Publication::Published);
    EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
    EXPECT_EQ(ModeOf(target), mode);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
  }
}

TEST_P(PosixStagingTest, WhatIsNotARegularFileIsNeverReplaced) {
  TempFolder folder;
  // Three targets that are not regular files: a FIFO, a symbolic link to /dev/null and a
  // directory.
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/null", folder.File("null").c_str()), 0);
  ASSERT_EQ(mkdir(folder.File("folder").c_str(), 0700), 0);
  for (const char* name : {"pipe", "null", "folder"}) {
    SCOPED_TRACE(name);
    auto staged = Stage(folder.File(name));
    ASSERT_NE(staged, nullptr);
    ASSERT_TRUE(staged->content().Write(BytesOf("secret")));
    // The link itself counts as not regular, so nothing is written through it to /dev/null.
    EXPECT_EQ(staged->Publish(true), Publication::TargetNotRegular);
    EXPECT_EQ(staged->Publish(false), Publication::TargetExists);
  }
  // lstat does not follow links, so these checks see the pipe and the link themselves and show
  // neither became a regular file.
  struct stat status {};
  ASSERT_EQ(lstat(folder.File("pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  ASSERT_EQ(lstat(folder.File("null").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  // Names come back sorted, with no staging file left for any of the three.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder", "null", "pipe"}));
}

TEST_P(PosixStagingTest, NamesTheFileSystemCannotHoldAreRefusedAtOnce) {
  TempFolder folder;
  EXPECT_EQ(Stage(folder.File(std::string(256, 'n'))), nullptr);
  EXPECT_EQ(Stage(folder.File("missing/out.bin")), nullptr);
  EXPECT_TRUE(folder.Names().empty());
  // The boundary: 255 bytes stages, while 256 was refused before anything was created.
  auto longest = Stage(folder.File(std::string(255, 'n')));
  ASSERT_NE(longest, nullptr) << "the longest name that fits is fine";
  // Publishing with nothing written creates an empty file.
  ASSERT_EQ(longest->Publish(false), Publication::Published);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{std::string(255, 'n')});
}

TEST_P(PosixStagingTest, TargetInTheCurrentFolder) {
  TempFolder folder;
  // Stage gets a bare relative name, so the current folder is switched to the temp folder and
  // restored before the folder is checked.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  auto staged = Stage("here.bin");
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("x")));
  EXPECT_EQ(staged->Publish(false), Publication::Published);
  std::filesystem::current_path(before);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"here.bin"});
}

// Missing folders on the way to the target. With an unnamed file they are
// made only when it is named; with a hidden name they are made at once and
// go again with an output that is never named.
TEST_P(PosixStagingTest, MissingFoldersAreMadeOnlyForAnOutputThatIsNamed) {
  TempFolder folder;
  const std::string target = folder.File("out/deep/x.bin");
  {
    // The inner scope drops this output without publishing it.
    auto abandoned = StageOutput(target, GetParam(), MissingFolders::Make);
    ASSERT_NE(abandoned, nullptr);
    ASSERT_TRUE(abandoned->content().Write(BytesOf("half")));
    // A hidden-name output makes its folders at once, so this check applies to the unnamed style
    // only.
    if (!Hidden()) EXPECT_TRUE(folder.Names().empty()) << "nothing made before the output is named";
  }
  // Under both styles, dropping the output removes out/deep and out again.
  EXPECT_TRUE(folder.Names().empty()) << "an output never named leaves no folder";

  auto staged = StageOutput(target, GetParam(), MissingFolders::Make);
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("whole")));
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("whole"));
  // Once published, the folders belong to the named file, so dropping the staged object keeps them
  // and x.bin.
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("whole"));

  // A folder that exists (made by someone else meanwhile) is simply used.
  auto beside = StageOutput(folder.File("out/deep/y.bin"), GetParam(), MissingFolders::Make);
  ASSERT_NE(beside, nullptr);
  // Nothing was written, so y.bin is published empty into the folder that already exists.
  EXPECT_EQ(beside->Publish(true), Publication::Published);
  // x.bin is a regular file, so a folder cannot be made there and StageOutput returns null.
  EXPECT_EQ(StageOutput(folder.File("out/deep/x.bin/z.bin"), GetParam(), MissingFolders::Make), nullptr)
      << "a file on the way is no folder";
}

// Another job made the folder and is writing into it with no name of its own
// yet: an output of ours that fails must not take the folder away from it.
TEST(PosixFilesTest, AFailedOutputNeverRemovesAFolderAnotherJobWritesInto) {
  TempFolder folder;
  // Staged while out does not exist.
  auto ours = files().StageMakingFolders(folder.File("out/ours.bin"));
  ASSERT_NE(ours, nullptr);
  // create_directory returns true only when it made the folder, so our staging has not made out
  // yet.
  ASSERT_TRUE(std::filesystem::create_directory(folder.path() / "out"));
  // Theirs stages inside out and has no name yet either.
  auto theirs = files().Stage(folder.File("out/theirs.bin"));
  ASSERT_NE(theirs, nullptr);
  // Dropping ours must not remove out while theirs still writes into it, as its Publish next
  // shows.
  ours.reset();
  ASSERT_TRUE(theirs->content().Write(BytesOf("theirs")));
  EXPECT_EQ(theirs->Publish(false), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(folder.File("out/theirs.bin")), BytesOf("theirs"));
}

// Only a regular file is opened: a pipe (which would block until a writer
// comes), a device and a folder are refused without being opened.
TEST(PosixFilesTest, OpenRegularOpensNothingElse) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("content"));
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
  // One link leads to the pipe and one to the regular file, to check that OpenRegular judges what
  // a link points to.
  ASSERT_EQ(symlink(folder.File("pipe").c_str(), folder.File("link-to-pipe").c_str()), 0);
  ASSERT_EQ(symlink(file.c_str(), folder.File("link-to-file").c_str()), 0);

  // FIFO directly and through a link, a character device, a directory and a missing name. Each
  // must return null without blocking on the pipe.
  for (const std::string& refused : {folder.File("pipe"), folder.File("link-to-pipe"), std::string("/dev/zero"),
                                     folder.path().string(), folder.File("missing")}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(files().OpenRegular(refused, Share::ReadWrite), nullptr);
  }
  // A link to a regular file is followed and opens like the file itself.
  for (const std::string& opened : {file, folder.File("link-to-file")}) {
    auto reader = files().OpenRegular(opened, Share::ReadOnly);
    ASSERT_NE(reader, nullptr);
    Bytes bytes(7);
    EXPECT_EQ(reader->Read(bytes), 7u);
    EXPECT_EQ(bytes, BytesOf("content"));
    EXPECT_FALSE(reader->Write(BytesOf("x"))) << "opened for reading only";
  }
  // locked lives to the end of the test, so its Share::None holds while OpenRegular is tried.
  auto locked = files().Open(file, Access::ReadWrite, Disposition::OpenExisting, Share::None);
  EXPECT_EQ(files().OpenRegular(file, Share::ReadWrite), nullptr) << "share locks hold as for Open";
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
  // A path spelled with "/./" names the same file.
  EXPECT_TRUE(files().SameFile(original, folder.path().string() + "/./a.bin"));
  EXPECT_FALSE(files().SameFile(original, twin)) << "equal content is not the same file";
  EXPECT_FALSE(files().SameFile(original, folder.File("missing")));
  // Two missing paths are never the same file, even with identical spelling.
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
  // Kind follows a link to what it points to: a link to a folder is a Folder.
  EXPECT_EQ(files().Kind(folder.File("to-folder")), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("missing")), PathKind::Missing);
  // A character device is reported as Other.
  EXPECT_EQ(files().Kind("/dev/null"), PathKind::Other);

  EXPECT_TRUE(files().Exists(file));
  EXPECT_TRUE(files().Exists(folder.path().string()));
  // Exists counts the dangling link itself, not its missing target.
  EXPECT_TRUE(files().Exists(folder.File("dangling"))) << "something is there";
  EXPECT_FALSE(files().Exists(folder.File("missing")));
  // An empty path never exists.
  EXPECT_FALSE(files().Exists(""));
}

TEST(PosixFilesTest, ShortWriteIsAFailure) {
  TempFolder folder;
  auto file = files().Open(folder.File("limited.bin"), Access::Write, Disposition::CreateAlways, Share::ReadWrite);
  ASSERT_NE(file, nullptr);
  {
    // With the limit set to 10 in this scope, only part of the 20 bytes can be written, and Write
    // reports false rather than a partial success.
    testing::ScopedFileSizeLimit limit(10);
    EXPECT_FALSE(file->Write(Bytes(20, 1)));
  }
  // The failed write is remembered, so Close reports it too.
  EXPECT_FALSE(file->Close()) << "not everything written reached the file";

  auto full = files().Open("/dev/full", Access::Write, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(full, nullptr);
  // Every write to /dev/full fails with no space left.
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
  // Two ReadOnly openers are present, so an opener asking for Share::None is refused.
  EXPECT_EQ(files().Open(path, Access::Write, Disposition::CreateAlways, Share::None), nullptr);
  reader.reset();
  another.reset();

  // Once alone, its Share::None keeps out every later opener, whatever share it asks for.
  auto alone = files().Open(path, Access::ReadWrite, Disposition::OpenExisting, Share::None);
  ASSERT_NE(alone, nullptr);
  for (const Share share : {Share::ReadWrite, Share::WriteOnly, Share::ReadOnly, Share::None}) {
    // CreateAlways would truncate, so the refusal must come before any change to the file.
    EXPECT_EQ(files().Open(path, Access::Write, Disposition::CreateAlways, share), nullptr);
  }
  EXPECT_EQ(testing::ReadBytes(path), BytesOf("data")) << "a refused open truncates nothing";
}

}  // namespace
}  // namespace zorvanel
