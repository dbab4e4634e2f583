// JobProgress: what a window job tells its front end's progress display, and
// how it learns that the user pressed Cancel. Each job gets one of its own
// from JobWindow::OpenProgress and drops it when it ends, which closes the
// display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zorvanel {

// What the job does at the moment: derive the strong format's key (before
// any content moves; no bytes to count), or work on file contents.
enum class JobStage { DerivingKey, Encrypting, Verifying, Decrypting };

struct JobStatus {
  JobStage stage = JobStage::Encrypting;
  std::string file;            // the file worked on, UTF-8
  std::size_t fileNumber = 1;  // file n of N, for a job over several files
  std::size_t fileCount = 1;
  std::size_t filesAtWork = 1;  // side by side, for a job over several files
  std::int64_t bytesDone = 0;  // of the stage's content; of every file's for several
  std::int64_t bytesTotal = 0;
};

class JobProgress {
 public:
  virtual ~JobProgress() = default;
  // From the job's thread as the content moves (about every MiB). Returns at
  // once: the display shows the latest status when it next looks.
  virtual void Working(const JobStatus& status) = 0;
  // The job waits for the user (a dialog, a box) or has done with contents:
  // nothing to show until the next Working.
  virtual void Idle() = 0;
  // The job has failed and is about to say why: the display shows that it
  // failed until the job ends.
  virtual void Failed() {}
  // True once the user asked the job to stop. From any thread.
  [[nodiscard]] virtual bool CancelRequested() = 0;
};

// How a job's work ended, as its display hears it.
enum class WorkEnd { Done, Stopped, Failed };

// The one way a job ends its display's part before it tells the user how the
// work ended: a failure's display stays, saying that the job failed, until the
// box that says why is closed (the job drops the display then); after any
// other end the display is gone before the box shows.
void EndProgress(std::unique_ptr<JobProgress>& display, WorkEnd end);

// The display of a front end that has none: shows nothing, never cancels.
class NoJobProgress final : public JobProgress {
 public:
  void Working(const JobStatus&) override {}
  void Idle() override {}
  bool CancelRequested() override { return false; }
};

}  // namespace zorvanel
