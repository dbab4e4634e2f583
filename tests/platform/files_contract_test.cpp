// The Files contract, one suite for every implementation: the POSIX files
// with each way of keeping an output out of sight, and the Windows files
// (run under Wine). What only one system has (modes, links, pipes, wildcards,
// the hidden names themselves) is tested beside its implementation.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"
#ifndef _WIN32
#include "platform/posix/posix_staging.h"
#endif

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

// Turns each char of the text into one byte so file contents can be compared with string literals;
// "new" becomes three bytes.
Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// One row of the parameterised suite: name becomes the suffix of each test instance, and stage
// makes an unpublished output for a target path, or returns null when staging is refused.
struct Implementation {
  const char* name;
  std::function<std::unique_ptr<StagedFile>(const std::string&)> stage;
};

// Builds the rows for this build. Windows has one row, staging through SystemFiles. POSIX has two
// rows, one per StagingStyle, and both pass MissingFolders::Refuse, so no row in this suite makes
// a missing folder.
std::vector<Implementation> Implementations() {
#ifdef _WIN32
  return {{"Windows", [](const std::string& target) { return SystemFiles().Stage(target); }}};
#else
  return {{"PosixUnnamed", [](const std::string& target) { return StageOutput(target, StagingStyle::Unnamed, MissingFolders::Refuse); }},
          {"PosixHidden", [](const std::string& target) { return StageOutput(target, StagingStyle::HiddenName, MissingFolders::Refuse); }}};
#endif
}

// Only staging varies with the row; Kind, Exists, SameFile, Remove and Open always go through
// SystemFiles.
class FilesContractTest : public ::testing::TestWithParam<Implementation> {
 protected:
  static Files& files() { return SystemFiles(); }
  std::unique_ptr<StagedFile> Stage(const std::string& target) { return GetParam().stage(target); }

  // A staged file holding bytes, or a failed assertion.
  std::unique_ptr<StagedFile> StageWith(const std::string& target, std::string_view bytes) {
    auto staged = Stage(target);
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; a null result is recorded and handed back for the caller's ASSERT_NE to stop the test.
    EXPECT_NE(staged, nullptr);
    if (staged) {
      EXPECT_TRUE(staged->content().Write(BytesOf(bytes)));
    }
    return staged;
  }
};

// Runs every TEST_P below once per row, naming each instance after the row, e.g. a suffix of
// PosixHidden.
INSTANTIATE_TEST_SUITE_P(Everywhere, FilesContractTest, ::testing::ValuesIn(Implementations()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_P(FilesContractTest, StagedOutputTakesItsNameOnlyWhenPublished) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = StageWith(target, "new");
  ASSERT_NE(staged, nullptr);
  // Under either style the target name must not exist before Publish.
  EXPECT_FALSE(files().Exists(target));
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  // Only the published name is left, so no staging name survives publication.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(staged->Publish(false), Publication::Failed) << "published once only";
}

TEST_P(FilesContractTest, ReplacesAnExistingFileOnlyWhenAllowed) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  testing::WriteBytes(target, BytesOf("old"));
  auto refused = StageWith(target, "new");
  ASSERT_NE(refused, nullptr);
  // Publish(false) over an existing file yields TargetExists.
  EXPECT_EQ(refused->Publish(false), Publication::TargetExists);
  // Dropping the refused output must leave the old bytes in place.
  refused.reset();
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("old"));

  auto allowed = StageWith(target, "new");
  ASSERT_NE(allowed, nullptr);
  // Publish(true) allows the replacement, and the folder afterwards still holds a single name.
  ASSERT_EQ(allowed->Publish(true), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST_P(FilesContractTest, DroppedUnpublishedLeavesNothing) {
  TempFolder folder;
  testing::WriteBytes(folder.File("out.bin"), BytesOf("old"));
  // Each output is dropped unpublished at once: one over an existing file, one where none exists.
  // Neither may leave a file, and the existing one keeps its bytes.
  StageWith(folder.File("out.bin"), "partial").reset();
  StageWith(folder.File("new.bin"), "partial").reset();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(testing::ReadBytes(folder.File("out.bin")), BytesOf("old"));
}

TEST_P(FilesContractTest, FileThatAppearsMeanwhileIsLeftAlone) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  auto staged = StageWith(target, "new");
  ASSERT_NE(staged, nullptr);
  // Another writer creates the target after staging but before Publish. Publish(false) must then
  // refuse, and the later reset must not remove their file.
  testing::WriteBytes(target, BytesOf("theirs"));
  EXPECT_EQ(staged->Publish(false), Publication::TargetExists);
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("theirs"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST_P(FilesContractTest, AFolderIsNeverReplaced) {
  TempFolder folder;
  const std::string sub = folder.File("sub");
  ASSERT_TRUE(std::filesystem::create_directory(sub));
  auto staged = StageWith(sub, "secret");
  ASSERT_NE(staged, nullptr);
  // A folder target gives TargetNotRegular even when replacing is allowed. A refusal does not use
  // up the one publication: the next call still gets TargetExists rather than Failed.
  EXPECT_EQ(staged->Publish(true), Publication::TargetNotRegular);
  EXPECT_EQ(staged->Publish(false), Publication::TargetExists);
  staged.reset();
  EXPECT_EQ(files().Kind(sub), PathKind::Folder);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
}

TEST_P(FilesContractTest, TargetsTheFileSystemCannotHoldAreRefusedAtOnce) {
  TempFolder folder;
  // 256 bytes is over the 255-byte name limit, and the parent folder in the second call does not
  // exist. Both are refused when Stage is called, not later at Publish.
  EXPECT_EQ(Stage(folder.File(std::string(256, 'n'))), nullptr) << "a name longer than 255 bytes";
  EXPECT_EQ(Stage(folder.File("missing") + "/out.bin"), nullptr) << "a missing folder";
  // Neither refusal may leave any staging file in the folder.
  EXPECT_TRUE(folder.Names().empty());
}

TEST_P(FilesContractTest, KindExistenceIdentityAndRemoval) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("x"));
  testing::WriteBytes(folder.File("twin.bin"), BytesOf("x"));
  EXPECT_EQ(files().Kind(file), PathKind::RegularFile);
  EXPECT_EQ(files().Kind(folder.path().string()), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("missing")), PathKind::Missing);
  EXPECT_TRUE(files().Exists(file));
  EXPECT_TRUE(files().Exists(folder.path().string()));
  EXPECT_FALSE(files().Exists(folder.File("missing")));
  EXPECT_TRUE(files().SameFile(file, file));
  // SameFile compares identity, not bytes, and is false whenever one path is missing.
  EXPECT_FALSE(files().SameFile(file, folder.File("twin.bin"))) << "equal content is not the same file";
  EXPECT_FALSE(files().SameFile(file, folder.File("missing")));
  EXPECT_TRUE(files().Remove(file));
  EXPECT_FALSE(files().Exists(file));
  // Remove reports whether the file is gone, so removing it twice succeeds both times.
  EXPECT_TRUE(files().Remove(file)) << "true when the file is gone, also when it was gone before";
}

TEST_P(FilesContractTest, PositionFollowsReadsAndSeeksAndIsUnknownOnceClosed) {
  TempFolder folder;
  const std::string path = folder.File("data.bin");
  testing::WriteBytes(path, BytesOf("0123456789"));
  auto file = files().Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(file, nullptr);
  // On the ten bytes 0123456789: seek 2 and read 4 gives 2345 and leaves the position at 6. End-1
  // gives 9, and Current-2 from 9 gives 7.
  ASSERT_TRUE(file->Seek(2, Origin::Begin));
  Bytes ahead(4);
  EXPECT_EQ(file->Read(ahead), 4u);
  EXPECT_EQ(ahead, BytesOf("2345"));
  EXPECT_EQ(file->Position(), 6);
  ASSERT_TRUE(file->Seek(-1, Origin::End));
  EXPECT_EQ(file->Position(), 9);
  ASSERT_TRUE(file->Seek(-2, Origin::Current));
  EXPECT_EQ(file->Position(), 7);
  // A negative absolute position is refused.
  EXPECT_FALSE(file->Seek(-1, Origin::Begin));
  EXPECT_EQ(file->Size(), 10);
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(file->Position(), std::nullopt) << "a closed file has no position, not position 0";
  EXPECT_FALSE(file->Close()) << "closing twice reports nothing written";
}

TEST_P(FilesContractTest, FolderDoesNotOpenAsAFile) {
  TempFolder folder;
  // Opening the folder itself must return null for reading, writing and both.
  for (const Access access : {Access::Read, Access::Write, Access::ReadWrite}) {
    EXPECT_EQ(files().Open(folder.path().string(), access, Disposition::OpenExisting, Share::ReadWrite), nullptr);
  }
}

}  // namespace
}  // namespace zorvanel
