// The progress policy, run over the table both windows pass, on a simulated
// clock: a window model that does what each step says, looked at every
// kLookEvery as the windows' timers do.
#include "app/progress_policy.h"

#include <gtest/gtest.h>

#include "app/progress_state.h"
#include "support/progress_policy_cases.h"

namespace zorvanel {
namespace {

using namespace std::chrono_literals;
using testing::ProgressPolicyCases;
using testing::ProgressPolicyStep;

// What a window does with each step it is told, and nothing else.
struct WindowModel {
  // shown is whether the window is on screen now. everShown stays true after the first Show, which
  // decides whether a later failure may bring a hidden window back.
  bool shown = false;
  bool everShown = false;
  bool saysFailure = false;
  bool closed = false;

  void Take(ProgressStep step) {
    switch (step) {
      case ProgressStep::Wait:
        break;
      case ProgressStep::Hide:
        shown = false;
        break;
      case ProgressStep::Show:
        shown = everShown = true;
        break;
      case ProgressStep::ShowFailure:
        saysFailure = true;
        // A failure brings back only a window that was shown before; a window never shown stays
        // hidden while it records the failure.
        if (everShown) shown = true;
        break;
      case ProgressStep::Close:
        closed = true;
        shown = false;
        break;
    }
  }
};

// The job's state as ProgressState keeps it, on the simulated clock.
struct JobModel {
  bool working = false;
  ProgressState::Clock::time_point workingSince{};
  bool failed = false;
  bool ended = false;

  void Take(ProgressPolicyStep::Kind kind, ProgressState::Clock::time_point now) {
    switch (kind) {
      case ProgressPolicyStep::Work:
      case ProgressPolicyStep::DeriveKey:
        // workingSince is set only when work starts, so a run of Work or DeriveKey steps keeps
        // measuring from the first of them.
        if (!working) workingSince = now;
        working = true;
        break;
      case ProgressPolicyStep::Idle:
        // Idle clears working but leaves workingSince as it was; the next Work step sets it
        // afresh.
        working = false;
        break;
      case ProgressPolicyStep::Fail:
        failed = true;
        break;
      case ProgressPolicyStep::End:
        ended = true;
        break;
    }
  }
};

TEST(ProgressPolicyTest, TheTableBothWindowsPass) {
  for (const auto& row : ProgressPolicyCases()) {
    SCOPED_TRACE(row.name);
    WindowModel window;
    JobModel job;
    ProgressState::Clock::time_point now{};
    const auto look = [&] {
      // A closed window takes no further steps, so later rows of steps cannot reopen it.
      if (window.closed) return;
      ProgressLook seen;
      seen.ended = job.ended;
      seen.failed = job.failed;
      // Only a working job sets workingFor; an idle one leaves the ProgressLook default.
      if (job.working) seen.workingFor = now - job.workingSince;
      seen.shown = window.shown;
      seen.everShown = window.everShown;
      seen.failureShown = window.saysFailure;
      window.Take(NextProgressStep(seen));
    };
    for (const ProgressPolicyStep& step : row.steps) {
      job.Take(step.kind, now);
      // A step lasts its own then, or with untilShown up to 5 s of simulated time until the window
      // shows; the assert below fails the row if it never does.
      const auto until = now + (step.untilShown ? 5s : step.then);
      do {
        // The clock moves before each look, and the do-while looks at least once, even for a step
        // whose then is zero.
        now += kLookEvery;
        look();
      } while (now < until && !(step.untilShown && window.shown));
      if (step.untilShown) {
        ASSERT_TRUE(window.shown);
      }
    }
    EXPECT_EQ(window.shown, row.shown);
    EXPECT_EQ(window.saysFailure, row.saysFailure);
    EXPECT_EQ(window.closed, row.closed);
  }
}

TEST(ProgressPolicyTest, EachLookDecidesOneStep) {
  struct Case {
    const char* name;
    ProgressLook look;
    ProgressStep step;
  };
  // A look at a job working for time, with shown and everShown both equal to shown.
  const auto working = [](std::chrono::milliseconds time, bool shown) {
    ProgressLook look;
    look.workingFor = time;
    look.shown = look.everShown = shown;
    return look;
  };
  ProgressLook ended = working(900ms, true);
  ended.ended = ended.failed = true;
  ProgressLook failed = working(900ms, true);
  failed.failed = true;
  ProgressLook failureShown = failed;
  failureShown.failureShown = true;
  ProgressLook idleShown;
  idleShown.shown = idleShown.everShown = true;
  // The threshold is exactly 500 ms: 499 ms waits, 500 ms shows. A shown window still gets Show
  // while working afresh. A failure is said once, then Wait. End closes the window whether or not
  // the job failed.
  const Case cases[] = {
      {"idle, hidden", ProgressLook{}, ProgressStep::Wait},
      {"idle, shown", idleShown, ProgressStep::Hide},
      {"working 499 ms", working(499ms, false), ProgressStep::Wait},
      {"working 500 ms", working(500ms, false), ProgressStep::Show},
      {"shown, working afresh", working(0ms, true), ProgressStep::Show},
      {"failed", failed, ProgressStep::ShowFailure},
      {"failure already said", failureShown, ProgressStep::Wait},
      {"ended, failed or not", ended, ProgressStep::Close},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(NextProgressStep(row.look), row.step) << row.name;
  }
}

}  // namespace
}  // namespace zorvanel
