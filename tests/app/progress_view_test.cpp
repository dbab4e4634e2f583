/*
 * Checks the text ProgressView builds from a JobStatus. The file line alone is the path for a
 * single file; it adds the file's number and count when there are several, and how many run at
 * once when that is more than one. Speed and time left appear only after a stage has run long
 * enough and restart with a new stage. ClockText shows minutes and seconds, adding hours from 3600
 * s on.
 */
#include "app/progress_view.h"

#include <gtest/gtest.h>

namespace zorvanel {
namespace {

using namespace std::chrono_literals;

// Status for file number of count with atWork files running at once, 250 of 1000 bytes done.
JobStatus Several(std::size_t number, std::size_t count, std::size_t atWork) {
  JobStatus status;
  status.file = "/d/b.bin";
  status.fileNumber = number;
  status.fileCount = count;
  status.filesAtWork = atWork;
  status.bytesDone = 250;
  status.bytesTotal = 1000;
  return status;
}

struct FileLineCase {
  const char* name;
  JobStatus status;
  Language language;
  const char* line;
};

TEST(ProgressViewTest, FileLineSaysWhichFileAndHowManyRunAtOnce) {
  JobStatus one;
  one.file = "/d/a.bin";
  const FileLineCase cases[] = {
      {"one file", one, Language::Chinese, "/d/a.bin"},
      {"one of several at a time", Several(2, 5, 1), Language::Chinese, "第 2 个，共 5 个：/d/b.bin"},
      {"side by side", Several(2, 5, 2), Language::Chinese, "第 2 个，共 5 个，同时 2 个：/d/b.bin"},
      {"side by side in English", Several(2, 5, 3), Language::English, "File 2 of 5, 3 at once: /d/b.bin"},
  };
  for (const FileLineCase& item : cases) {
    ProgressView view;
    view.Update(item.status, ProgressView::Clock::time_point{});
    EXPECT_EQ(view.FileLine(item.language), item.line) << item.name;
  }
}

TEST(ProgressViewTest, SpeedAndTimeLeftOnceTheStageHasRunLongEnough) {
  const ProgressView::Clock::time_point start{};
  JobStatus status = Several(1, 1, 1);
  status.bytesDone = 0;
  status.bytesTotal = 10'000'000;
  ProgressView view;
  view.Update(status, start);
  status.bytesDone = 1'000'000;
  view.Update(status, start + 100ms);
  // After only 100 ms and 1,000,000 bytes there is no estimate yet.
  EXPECT_EQ(view.Detail(Language::English), "Estimating the time left");

  status.bytesDone = 2'000'000;
  view.Update(status, start + 1s);
  EXPECT_EQ(view.Percent(), 20);
  // 2,000,000 bytes in 1 s is 2.0 MB/s; the 8,000,000 bytes left take 4 s, shown as 0:04, and 2 of
  // 10 million is 20%.
  EXPECT_EQ(view.Detail(Language::Chinese), "2.0 MB/秒，剩余 0:04");

  // A new stage (verifying done, deciphering begins) measures afresh.
  status.stage = JobStage::Decrypting;
  status.bytesDone = 0;
  view.Update(status, start + 2s);
  EXPECT_EQ(view.Detail(Language::English), "Estimating the time left");
}

TEST(ProgressViewTest, ClockTextSwitchesToHoursFromAnHourOn) {
  EXPECT_EQ(ClockText(0), "0:00");
  EXPECT_EQ(ClockText(61), "1:01");
  EXPECT_EQ(ClockText(3599), "59:59");
  // 3662 s is 1 hour, 1 minute and 2 seconds.
  EXPECT_EQ(ClockText(3600 + 62), "1:01:02");
}

}  // namespace
}  // namespace zorvanel
