/*
 * Tests StagedOutput on real files in a fresh TempFolder. Bytes written through the staged file
 * stay out of the target until Commit publishes them. Commit refuses to put a file where a folder
 * is, and Commit(false) refuses to replace a target that has appeared by then. Dropping an
 * uncommitted staged output leaves the target as it was, with no other name in the folder. Create
 * fails when the target's folder is missing.
 */
#include "engine/staged_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// kNew and kOld differ in length and in every byte, so reading the target tells which one it
// holds.
const std::vector<std::uint8_t> kNew{1, 2, 3, 4};
const std::vector<std::uint8_t> kOld{9, 9};

TEST(StagedOutputTest, TargetAppearsOnlyAtCommit) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  WriteBytes(target, kOld);
  auto staged = StagedOutput::Create(SystemFiles(), target, FolderRule::MustExist);
  ASSERT_TRUE(staged);
  ASSERT_TRUE(staged->file().Write(kNew));
  // The staged file has been written, yet the target still reads kOld.
  EXPECT_EQ(ReadBytes(target), kOld);
  // Commit(true) replaces the kOld target that was already there.
  ASSERT_EQ(staged->Commit(true), Publication::Published);
  EXPECT_EQ(ReadBytes(target), kNew);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(StagedOutputTest, DroppedUncommittedLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  WriteBytes(target, kOld);
  {
    auto staged = StagedOutput::Create(SystemFiles(), target, FolderRule::MustExist);
    ASSERT_TRUE(staged);
    ASSERT_TRUE(staged->file().Write(kNew));
  }
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(StagedOutputTest, HandedOnFileIsNamedOnceItsOwnerClosedIt) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = StagedOutput::Create(SystemFiles(), target, FolderRule::MustExist);
  ASSERT_TRUE(staged);
  {
    std::unique_ptr<File> file = staged->TakeFile();
    ASSERT_TRUE(file->Write(kNew));
    ASSERT_TRUE(file->Close());
    EXPECT_FALSE(file->Write(kNew)) << "closed for its owner";
  }
  // Commit(false) publishes here because no file has taken the target's name.
  ASSERT_EQ(staged->Commit(false), Publication::Published);
  EXPECT_EQ(ReadBytes(target), kNew);
}

TEST(StagedOutputTest, TargetThatAppearedIsLeftAloneWithoutLeaveToReplace) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = StagedOutput::Create(SystemFiles(), target, FolderRule::MustExist);
  ASSERT_TRUE(staged);
  ASSERT_TRUE(staged->file().Write(kNew));
  // The target is created after Create and before Commit, as another program might create it.
  WriteBytes(target, kOld);
  EXPECT_EQ(staged->Commit(false), Publication::TargetExists);
  // Destroying the uncommitted staged output must take its bytes out of the folder before Names is
  // checked.
  staged.reset();
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(StagedOutputTest, FolderAtTheTargetIsNeverReplaced) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("occupied"));
  WriteBytes(folder.File("occupied/keep"), kOld);
  auto staged = StagedOutput::Create(SystemFiles(), folder.File("occupied"), FolderRule::MustExist);
  ASSERT_TRUE(staged);
  // Even Commit(true) gives TargetNotRegular for a folder, and the folder's contents stay.
  EXPECT_EQ(staged->Commit(true), Publication::TargetNotRegular);
  staged.reset();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"occupied"});
  EXPECT_EQ(ReadBytes(folder.File("occupied/keep")), kOld);
}

TEST(StagedOutputTest, MissingFolderGivesNothing) {
  TempFolder folder;
  // Create gives nothing and leaves nothing in the folder.
  EXPECT_FALSE(StagedOutput::Create(SystemFiles(), folder.File("no/such/out.bin"), FolderRule::MustExist));
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace zorvanel
