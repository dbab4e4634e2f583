// A run over many files with several side by side, in the process itself (so
// ThreadSanitizer sees the workers, the ordered report and the shared
// progress): the observer hears the same files, outcomes and tally in the
// same order as with one worker, its calls never overlap, and the progress
// only grows and ends at the whole. A run stopped (Ctrl-C or the observer)
// starts no file afterwards, not even one that was waiting for memory. And
// the memory budget that the workers share makes a file that does not fit
// wait, and gives nothing once closed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/batch_plan.h"
#include "engine/batch_run.h"
#include "engine/memory_budget.h"
#include "payload/content_pipeline.h"
#include "platform/files.h"
#include "platform/path_conventions.h"
#include "platform/unfinished_files.h"
#include "support/forwarding_files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::ForwardingFile;
using testing::ForwardingFiles;
using testing::TempFolder;

// What the observer heard, in order; the calls are checked never to overlap.
class Recorder final : public BatchObserver {
 public:
  void Advanced(const BatchProgress& progress) override {
    const Inside inside(busy_);
    EXPECT_GE(progress.bytesDone, last_.bytesDone) << "progress only grows";
    EXPECT_GE(progress.filesDone, last_.filesDone);
    EXPECT_LE(progress.bytesDone, progress.bytesTotal);
    EXPECT_LE(progress.filesDone + progress.filesAtWork, progress.filesTotal);
    mostAtWork = std::max(mostAtWork, progress.filesAtWork);
    last_ = progress;
  }
  void Finished(const BatchItem& item, const ItemOutcome& outcome) override {
    const Inside inside(busy_);
    heard.emplace_back(item.source, outcome);
  }
  void LeftOut(const std::string&) override {}

  std::vector<std::pair<std::string, ItemOutcome>> heard;
  BatchProgress last_;
  std::size_t mostAtWork = 0;

 private:
  // Marks a call in progress; a second one at the same time fails the test.
  class Inside {
   public:
    explicit Inside(std::atomic<bool>& busy) : busy_(busy) { EXPECT_FALSE(busy_.exchange(true)) << "overlapping calls"; }
    ~Inside() { busy_.store(false); }

   private:
    std::atomic<bool>& busy_;
  };
  std::atomic<bool> busy_{false};
};

struct RunResult {
  std::vector<std::pair<std::string, ItemOutcome>> heard;
  BatchTally tally;
  BatchProgress last;
  std::size_t mostAtWork = 0;
};

// Sets the worker count the run reads; an empty value removes it.
void SetWorkers(const char* workers) {
#ifdef _WIN32
  _putenv_s("ZORVANEL_WORKERS", workers);
#else
  if (*workers != '\0') ::setenv("ZORVANEL_WORKERS", workers, 1);
  else ::unsetenv("ZORVANEL_WORKERS");
#endif
}

RunResult RunWith(const char* workers, const BatchRequest& request) {
  SetWorkers(workers);
  const BatchPlan plan = PlanBatch(request, SystemFolders(), NativeConventions());
  Recorder recorder;
  const BatchTally tally = RunBatch(plan, "pw", SystemFiles(), SystemFolders(), NativeConventions(), recorder);
  SetWorkers("");
  return {recorder.heard, tally, recorder.last_, recorder.mostAtWork};
}

// Sources of mixed sizes (a few across several chunks), one missing, and
// outputs in the way of some, in a fresh folder.
class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "tree");
    for (int index = 0; index < 120; ++index) {
      const std::size_t size = index % 40 == 9 ? (std::size_t{3} << 20) : static_cast<std::size_t>(index * 331);
      testing::WriteBytes(folder_.File("tree/f" + std::to_string(100 + index)),
                          testing::PatternBytes(size, static_cast<std::uint32_t>(index)));
    }
  }

  BatchRequest Encrypting(const std::string& out) const {
    BatchRequest request;
    request.kind = BatchKind::Encrypt;
    request.sources = {folder_.File("tree"), folder_.File("missing")};
    request.targetFolder = folder_.File(out);
    return request;
  }

  TempFolder folder_;
};

TEST_F(BatchRunTest, SideBySideTellsWhatOneAtATimeTells) {
  for (const char* out : {"one", "four"}) {
    std::filesystem::create_directories(folder_.path() / out / "tree");
    for (int index = 4; index < 120; index += 29) {
      testing::WriteBytes(folder_.File(std::string(out) + "/tree/已加密_f" + std::to_string(100 + index)), {1});
    }
  }
  const RunResult one = RunWith("1", Encrypting("one"));
  const RunResult four = RunWith("4", Encrypting("four"));

  ASSERT_EQ(one.heard.size(), 121u);
  EXPECT_EQ(one.tally.failed, 1u + 4u) << "the missing source and the outputs in the way";
  EXPECT_EQ(four.heard, one.heard);
  EXPECT_EQ(four.tally.done, one.tally.done);
  EXPECT_EQ(four.tally.failed, one.tally.failed);
  EXPECT_EQ(four.last.bytesDone, four.last.bytesTotal);
  EXPECT_EQ(four.last.filesDone, four.last.filesTotal);
  EXPECT_EQ(four.last.filesAtWork, 0u);
  EXPECT_LE(four.mostAtWork, 4u);
  EXPECT_EQ(one.mostAtWork, 1u);
  for (int index = 0; index < 120; index += 7) {
    const std::string name = "/tree/已加密_f" + std::to_string(100 + index);
    EXPECT_EQ(testing::ReadBytes(folder_.File("four" + name)), testing::ReadBytes(folder_.File("one" + name))) << name;
  }

  BatchRequest verifying;
  verifying.kind = BatchKind::Verify;
  verifying.sources = {folder_.File("four")};
  const RunResult checkedByOne = RunWith("1", verifying);
  const RunResult checkedByFour = RunWith("4", verifying);
  EXPECT_EQ(checkedByFour.heard, checkedByOne.heard);
  EXPECT_EQ(checkedByOne.tally.failed, 4u) << "the files that were in the way are no encrypted files";
}

// Things put at targets between the plan and the run: the plan found
// nothing there, and the workers do not look again before the work, so the
// naming alone must leave them be.
TEST_F(BatchRunTest, WhatAppearsAtATargetAfterThePlanIsLeftAlone) {
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing" : "creating only");
    const std::string out = replacing ? "replaced" : "created";
    BatchRequest request = Encrypting(out);
    request.replaceExisting = replacing;
    const BatchPlan plan = PlanBatch(request, SystemFolders(), NativeConventions());
    // Through the files seam, which spells UTF-8 names on Windows too.
    for (const std::string& folder : {out, out + "/tree", out + "/tree/已加密_f105"}) {
      ASSERT_TRUE(SystemFolders().Make(folder_.File(folder))) << folder;
    }
    testing::WriteBytes(folder_.File(out + "/tree/已加密_f150"), {7, 7});
    SetWorkers("4");
    Recorder recorder;
    const BatchTally tally = RunBatch(plan, "pw", SystemFiles(), SystemFolders(), NativeConventions(), recorder);
    SetWorkers("");

    const auto outcomeOf = [&](const std::string& name) -> std::optional<ItemOutcome> {
      // The file of that name in the tree, whichever separator the system spells.
      for (const auto& [source, outcome] : recorder.heard) {
        const std::string_view folder = std::string_view(source).substr(0, source.size() - name.size());
        if (source.ends_with(name) && (folder.ends_with("tree/") || folder.ends_with("tree\\"))) return outcome;
      }
      return std::nullopt;
    };
    ASSERT_EQ(recorder.heard.size(), 121u);
    EXPECT_EQ(outcomeOf("f105"), ItemOutcome(replacing ? EncryptOutcome::TargetNotRegular : EncryptOutcome::TargetExists));
    EXPECT_EQ(outcomeOf("f150"), ItemOutcome(replacing ? EncryptOutcome::Written : EncryptOutcome::TargetExists));
    EXPECT_EQ(tally.failed, replacing ? 2u : 3u) << "the missing source too";
    EXPECT_EQ(SystemFolders().Facts(folder_.File(out + "/tree/已加密_f105")).kind, PathKind::Folder);
    if (!replacing) EXPECT_EQ(testing::ReadBytes(folder_.File(out + "/tree/已加密_f150")), (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(testing::ReadBytes(folder_.File(out + "/tree/已加密_f151")).size(), 72u + 51u * 331u);
  }
}

// Asks to stop once a number of files have finished: the files at work then,
// and every file not begun, must come back Stopped, in the plan's order.
class Stopper final : public BatchObserver {
 public:
  explicit Stopper(std::size_t stopAfter) : stopAfter_(stopAfter) {}
  void Advanced(const BatchProgress& progress) override { filesDone_ = progress.filesDone; }
  void Finished(const BatchItem& item, const ItemOutcome& outcome) override { heard.emplace_back(item, outcome); }
  void LeftOut(const std::string&) override {}
  bool StopRequested() override { return filesDone_ >= stopAfter_; }

  std::vector<std::pair<BatchItem, ItemOutcome>> heard;

 private:
  std::size_t stopAfter_;
  std::size_t filesDone_ = 0;
};

TEST_F(BatchRunTest, StopSideBySideKeepsWhatWasDoneAndReportsTheRestStoppedInOrder) {
  for (const std::size_t stopAfter : {std::size_t{0}, std::size_t{12}}) {
    SCOPED_TRACE(stopAfter);
    const std::string out = "stop" + std::to_string(stopAfter);
    const RunResult whole = RunWith("1", Encrypting("whole" + out));
    SetWorkers("4");
    const BatchPlan plan = PlanBatch(Encrypting(out), SystemFolders(), NativeConventions());
    Stopper stopper(stopAfter);
    const BatchTally tally = RunBatch(plan, "pw", SystemFiles(), SystemFolders(), NativeConventions(), stopper);
    SetWorkers("");

    ASSERT_EQ(stopper.heard.size(), whole.heard.size()) << "every file is reported, stopped or not";
    std::size_t stopped = 0;
    std::size_t written = 0;
    for (std::size_t index = 0; index < stopper.heard.size(); ++index) {
      const auto& [item, outcome] = stopper.heard[index];
      EXPECT_EQ(item.source, whole.heard[index].first) << "the plan's order";
      if (Stopped(outcome)) {
        ++stopped;
        EXPECT_FALSE(SystemFiles().Exists(item.target)) << item.target << " left behind";
      } else if (Succeeded(outcome)) {
        ++written;
        EXPECT_TRUE(SystemFiles().Exists(item.target)) << item.target;
      }
    }
    EXPECT_GE(written, stopAfter) << "the files finished before the stop stay";
    EXPECT_GT(stopped, 90u) << "no new file starts once the stop is asked";
    EXPECT_EQ(tally.done, written);
    EXPECT_EQ(tally.done + tally.failed, stopper.heard.size());
    if (stopAfter == 0) {
      EXPECT_EQ(written, 0u);
      EXPECT_FALSE(std::filesystem::exists(folder_.File(out))) << "a run that wrote nothing made no folder";
    }
  }
}

// The system's files, with the first read of every file opened held until
// Release: the files started stay at work, holding their share of the
// memory budget, while the test looks. Records which files were opened.
class GatedFiles final : public ForwardingFiles {
 public:
  std::unique_ptr<File> Open(const std::string& path, Access access, Disposition disposition, Share share) override {
    return Gated(path, inner().Open(path, access, disposition, share));
  }
  std::unique_ptr<File> OpenRegular(const std::string& path, Share share) override {
    return Gated(path, inner().OpenRegular(path, share));
  }

  void WaitUntilOpened(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return opened_.size() >= count; });
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  std::set<std::string> opened() {
    const std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  class GatedFile final : public ForwardingFile {
   public:
    GatedFile(GatedFiles& gate, std::unique_ptr<File> file) : ForwardingFile(std::move(file)), gate_(gate) {}
    std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
      std::unique_lock lock(gate_.mutex_);
      gate_.changed_.wait(lock, [&] { return gate_.released_; });
      lock.unlock();
      return inner().Read(buffer);
    }

   private:
    GatedFiles& gate_;
  };

  std::unique_ptr<File> Gated(const std::string& path, std::unique_ptr<File> file) {
    if (!file) return nullptr;
    {
      const std::lock_guard lock(mutex_);
      opened_.insert(path);
    }
    changed_.notify_all();
    return std::make_unique<GatedFile>(*this, std::move(file));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> opened_;
  bool released_ = false;
};

// Hears the files reported and the interruption; stops when told to.
class StopWatcher final : public BatchObserver {
 public:
  void Advanced(const BatchProgress&) override {}
  void Finished(const BatchItem& item, const ItemOutcome& outcome) override {
    heard.emplace_back(item.source, outcome);
  }
  void LeftOut(const std::string&) override {}
  bool StopRequested() override { return stop.load(); }
  void Interrupted() override { ++interruptions; }

  std::atomic<bool> stop{false};
  std::vector<std::pair<std::string, ItemOutcome>> heard;
  int interruptions = 0;
};

// The files in a folder and below it, none when it is missing. (Windows
// removes the folders a stopped file made only when they are empty then,
// and several files at work share this one.)
std::size_t FilesUnder(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

// Large files, one more than the memory budget lets work at once, and a
// worker for each: the last to get its turn waits for memory while the
// others are held at their first read. Then the run stops, by Ctrl-C or by
// the observer's request: the waiting worker must not start its file when
// the memory comes back, nor any other worker the files after it.
TEST(BatchRunStopTest, NoFileStartsOnceTheRunHasStopped) {
  constexpr std::int64_t kLarge = kContentChunksInFlight * kContentChunkSize;
  const auto fitting = static_cast<std::size_t>(kBatchMemoryBudget / ContentMemory(kLarge));
  ASSERT_GE(fitting, 1u);
  const std::size_t files = fitting + 2;
  for (const bool interrupted : {true, false}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "asked to stop");
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "big");
    for (std::size_t index = 0; index < files; ++index) {
      const std::string source = folder.File("big/f" + std::to_string(index));
      testing::WriteBytes(source, {1});
      std::filesystem::resize_file(source, static_cast<std::uintmax_t>(kLarge));
    }
    BatchRequest request;
    request.kind = BatchKind::Encrypt;
    request.sources = {folder.File("big")};
    request.targetFolder = folder.File("out");
    const BatchPlan plan = PlanBatch(request, SystemFolders(), NativeConventions());
    ASSERT_EQ(plan.items.size(), files);

    SetWorkers(std::to_string(fitting + 1).c_str());
    GatedFiles gated;
    StopWatcher watcher;
    BatchTally tally;
    std::thread run([&] { tally = RunBatch(plan, "pw", gated, SystemFolders(), NativeConventions(), watcher); });
    gated.WaitUntilOpened(fitting);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // lets the last worker reach the wait for memory
    if (interrupted) RunInterruptionHook();
    else watcher.stop.store(true);
    gated.Release();
    run.join();
    SetWorkers("");

    EXPECT_EQ(gated.opened().size(), fitting) << "a file started after the stop";
    EXPECT_EQ(FilesUnder(folder.path() / "out"), 0u) << "the files at work leave nothing";
    if (interrupted) {
      EXPECT_EQ(watcher.interruptions, 1);
      EXPECT_TRUE(watcher.heard.empty()) << "no file finished before the interruption";
      EXPECT_EQ(tally.done + tally.failed, 0u);
    } else {
      EXPECT_EQ(watcher.interruptions, 0);
      ASSERT_EQ(watcher.heard.size(), files) << "every file reported";
      for (const auto& [source, outcome] : watcher.heard) EXPECT_TRUE(Stopped(outcome)) << source;
      EXPECT_EQ(tally.failed, files);
    }
  }
}

TEST(MemoryBudgetTest, AShareThatDoesNotFitWaitsUntilEnoughIsGivenBack) {
  MemoryBudget budget(100);
  std::atomic<bool> taken{false};
  std::thread waiting;
  {
    const std::optional<MemoryBudget::Share> first = budget.Take(70);
    ASSERT_TRUE(first.has_value());
    waiting = std::thread([&] {
      const std::optional<MemoryBudget::Share> second = budget.Take(50);
      taken.store(second.has_value());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken.load()) << "taken while only 30 were free";
  }
  waiting.join();
  EXPECT_TRUE(taken.load());
  // More than the whole budget is served once it is all free.
  EXPECT_TRUE(budget.Take(1000).has_value());
}

TEST(MemoryBudgetTest, ClosingWakesTheWaitingAndGivesThemNothing) {
  MemoryBudget budget(100);
  const std::optional<MemoryBudget::Share> first = budget.Take(70);
  std::atomic<bool> answered{false};
  bool given = true;
  std::thread waiting([&] {
    given = budget.Take(50).has_value();
    answered.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(answered.load());
  budget.Close();
  waiting.join();
  EXPECT_FALSE(given) << "memory handed out after the budget was closed";
  EXPECT_FALSE(budget.Take(10).has_value());
}

// The estimate comes from the pipeline's own sizing of its ring.
TEST(MemoryBudgetTest, ContentMemoryIsTheRingAFileFills) {
  EXPECT_LE(ContentMemory(0), std::int64_t{64} << 10);
  EXPECT_GE(ContentMemory(150000), 2 * 150000) << "it may straddle a chunk boundary: two slots";
  EXPECT_LE(ContentMemory(150000), 2 * 150000 + (std::int64_t{128} << 10));
  EXPECT_EQ(ContentMemory(std::int64_t{1} << 30), ContentMemory(std::int64_t{2} << 30)) << "large files need one ring";
  EXPECT_LE(ContentMemory(std::int64_t{1} << 30), kBatchMemoryBudget / 4);
}

}  // namespace
}  // namespace zorvanel
