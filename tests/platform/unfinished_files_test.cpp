#include "platform/unfinished_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::TempFolder;

TEST(UnfinishedFilesTest, RemovesTheMarkedFilesAndNoOther) {
  TempFolder folder;
  for (const char* name : {"unfinished", "finished", "unrelated"}) testing::WriteBytes(folder.File(name), {'x'});
  std::optional<UnfinishedFileMark> unfinished(std::in_place, folder.File("unfinished"));
  { const UnfinishedFileMark finished(folder.File("finished")); }
  RemoveUnfinishedFiles();
  EXPECT_FALSE(std::filesystem::exists(folder.File("unfinished")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("finished"))) << "its mark was dropped when it was named";
  EXPECT_TRUE(std::filesystem::exists(folder.File("unrelated")));
  unfinished.reset();
}

// Jobs on several threads mark and drop their files at once; a mark only ever
// touches its own slot (ThreadSanitizer, in the tsan preset, watches this),
// and afterwards the list holds nothing of theirs.
TEST(UnfinishedFilesTest, MarksOfJobsSideBySideNeverMeet) {
  TempFolder folder;
  std::vector<std::thread> jobs;
  for (int job = 0; job < 4; ++job) {
    jobs.emplace_back([&folder, job] {
      for (int round = 0; round < 2000; ++round) {
        const UnfinishedFileMark mark(folder.File("job" + std::to_string(job) + "-" + std::to_string(round % 7)));
      }
    });
  }
  for (std::thread& job : jobs) job.join();
  testing::WriteBytes(folder.File("job0-0"), {'x'});
  RemoveUnfinishedFiles();
  EXPECT_TRUE(std::filesystem::exists(folder.File("job0-0"))) << "a dropped mark left something behind";
}

}  // namespace
}  // namespace zorvanel
