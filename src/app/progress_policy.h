// ProgressPolicy: when a job's progress window looks, shows, hides, shows a
// failure and closes, decided once for both windows, which only draw what it
// says. The window looks at the job's ProgressState every kLookEvery; it
// appears once the job has worked (deriving a key counts: it takes seconds)
// for kShowAfter without a pause, so a short job never flashes it; hides while
// the job waits for the user; keeps a failed job's window, saying so, until
// the job ends (the job ends once the box that says why is closed); and
// closes when the job ends.
#pragma once

#include <chrono>
#include <optional>

namespace zorvanel {

inline constexpr std::chrono::milliseconds kLookEvery{100};
inline constexpr std::chrono::milliseconds kShowAfter{500};

// What the window found at a look.
struct ProgressLook {
  bool ended = false;
  bool failed = false;
  // How long the job has worked without a pause; nothing while it is idle.
  std::optional<std::chrono::steady_clock::duration> workingFor;
  bool shown = false;         // the window is on the screen now
  bool everShown = false;     // it has been, for this job
  bool failureShown = false;  // it already says that the job failed
};

enum class ProgressStep {
  Wait,         // leave everything as it is
  Hide,         // off the screen, to come back where it was
  Show,         // the latest status, on the screen (placed in a free slot first)
  ShowFailure,  // the failure state, shown again if it had been shown before
  Close,        // gone, its slot set free
};

[[nodiscard]] ProgressStep NextProgressStep(const ProgressLook& look);

}  // namespace zorvanel
