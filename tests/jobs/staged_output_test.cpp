/*
 * These tests check StagedOutput, which writes into a temporary file created beside the target and
 * only replaces the target when Commit renames that file over it. Dropping an uncommitted
 * StagedOutput, or a failed Commit, removes the temporary file and leaves the target as it was.
 * Create returns an empty result when the target's folder does not exist.
 */
#include "jobs/staged_output.h"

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

// The contents differ so that reading the target shows whether the new bytes have landed.
const std::vector<std::uint8_t> kNew{1, 2, 3, 4};
const std::vector<std::uint8_t> kOld{9, 9};

TEST(StagedOutputTest, TargetAppearsOnlyAtCommit) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  WriteBytes(target, kOld);
  auto staged = StagedOutput::Create(SystemFiles(), target);
  ASSERT_TRUE(staged);
  ASSERT_TRUE(staged->file().Write(kNew));
  EXPECT_EQ(ReadBytes(target), kOld);
  // The temporary file lives in the target's own folder, so the folder briefly holds two names.
  EXPECT_EQ(folder.Names().size(), 2u);  // the target and the temporary file beside it
  ASSERT_TRUE(staged->Commit());
  EXPECT_EQ(ReadBytes(target), kNew);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(StagedOutputTest, DroppedUncommittedLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  WriteBytes(target, kOld);
  {
    auto staged = StagedOutput::Create(SystemFiles(), target);
    ASSERT_TRUE(staged);
    ASSERT_TRUE(staged->file().Write(kNew));
  }
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

// TakeFile moves the file out of the StagedOutput. The test writes and closes it before Commit,
// which still renames it into place.
TEST(StagedOutputTest, HandedOnFileIsRenamedOnceItsOwnerClosedIt) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = StagedOutput::Create(SystemFiles(), target);
  ASSERT_TRUE(staged);
  {
    std::unique_ptr<File> file = staged->TakeFile();
    ASSERT_TRUE(file->Write(kNew));
    ASSERT_TRUE(file->Close());
  }
  ASSERT_TRUE(staged->Commit());
  EXPECT_EQ(ReadBytes(target), kNew);
}

TEST(StagedOutputTest, FailedRenameRemovesTheTemporaryFile) {
  TempFolder folder;
  // A non-empty folder occupies the target name, so renaming the temporary file onto it fails.
  std::filesystem::create_directory(folder.File("occupied"));
  WriteBytes(folder.File("occupied/keep"), kOld);
  auto staged = StagedOutput::Create(SystemFiles(), folder.File("occupied"));
  ASSERT_TRUE(staged);
  EXPECT_FALSE(staged->Commit());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"occupied"});
}

// Nothing is created when the folder is missing, not even a temporary file.
TEST(StagedOutputTest, MissingFolderGivesNothing) {
  TempFolder folder;
  EXPECT_FALSE(StagedOutput::Create(SystemFiles(), folder.File("no/such/out.bin")));
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace zorvanel
