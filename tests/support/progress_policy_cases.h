// The progress-policy table: what a job does to its display, step by step,
// and what its progress window shows afterwards. The portable policy runs it
// on a simulated clock (progress_policy_test); the Qt and the Windows progress
// windows each run it for real where they draw (their progress_window_test).
#pragma once

#include <chrono>
#include <vector>

#include "jobs/job_progress.h"

namespace zorvanel::testing {

struct ProgressPolicyStep {
  enum Kind { Work, DeriveKey, Idle, Fail, End } kind;
  // How long the window is left to look afterwards; with untilShown, until
  // it shows (a loaded machine may look late, never early).
  std::chrono::milliseconds then{0};
  bool untilShown = false;
};

struct ProgressPolicyCase {
  const char* name;
  std::vector<ProgressPolicyStep> steps;
  bool shown;        // on the screen at the end
  bool saysFailure;  // saying that the job failed (once said, until it closes)
  bool closed;       // gone
};

inline const std::vector<ProgressPolicyCase>& ProgressPolicyCases() {
  using namespace std::chrono_literals;
  using Step = ProgressPolicyStep;
  static const std::vector<ProgressPolicyCase> cases = {
      {"a short job never shows", {{Step::Work, 250ms}}, false, false, false},
      {"a short job ends unseen", {{Step::Work, 250ms}, {Step::End, 300ms}}, false, false, true},
      {"half a second of work shows", {{Step::Work, 0ms, true}}, true, false, false},
      {"deriving a key is work", {{Step::DeriveKey, 0ms, true}}, true, false, false},
      {"waiting for the user hides", {{Step::Work, 0ms, true}, {Step::Idle, 300ms}}, false, false, false},
      {"a failure shown stays, saying so",
       {{Step::Work, 0ms, true}, {Step::Fail, 0ms}, {Step::Idle, 400ms}}, true, true, false},
      {"a failure never shown stays hidden", {{Step::Work, 100ms}, {Step::Fail, 0ms}, {Step::Idle, 700ms}},
       false, true, false},
      {"the end closes a failure", {{Step::Work, 0ms, true}, {Step::Fail, 300ms}, {Step::End, 300ms}}, false, true,
       true},
      {"the end closes a shown window", {{Step::Work, 0ms, true}, {Step::End, 300ms}}, false, false, true},
  };
  return cases;
}

// What a step tells the job's display.
inline JobStatus ProgressPolicyStatus(ProgressPolicyStep::Kind kind) {
  JobStatus status;
  status.stage = kind == ProgressPolicyStep::DeriveKey ? JobStage::DerivingKey : JobStage::Encrypting;
  status.file = "report.bin";
  status.bytesDone = kind == ProgressPolicyStep::DeriveKey ? 0 : 400;
  status.bytesTotal = kind == ProgressPolicyStep::DeriveKey ? 0 : 1000;
  return status;
}

// Applies a step to the job's display; End drops it.
inline void ApplyProgressPolicyStep(std::unique_ptr<JobProgress>& job, ProgressPolicyStep::Kind kind) {
  switch (kind) {
    case ProgressPolicyStep::Work:
    case ProgressPolicyStep::DeriveKey:
      return job->Working(ProgressPolicyStatus(kind));
    case ProgressPolicyStep::Idle:
      return job->Idle();
    case ProgressPolicyStep::Fail:
      return job->Failed();
    case ProgressPolicyStep::End:
      return job.reset();
  }
}

}  // namespace zorvanel::testing
