// OnTopAroundMessages: what the window's always-on-top state does around the
// message boxes of both windows. A box is shown without an owner, so a window
// kept on top could hide it: the window is not on top while any box is open.
// When the last open box closes, the window follows what 选择框2 shows at that
// moment (the user may have switched it meanwhile), so the two never disagree.
// Boxes may open and close on several threads at once.
#pragma once

#include <mutex>
#include <optional>

namespace zorvanel {

class OnTopAroundMessages {
 public:
  // Before a box is shown: the window is to leave the always-on-top state.
  void Opening();
  // After a box was closed, given whether 选择框2 is checked now: the state
  // the window is to take, or nothing while other boxes are still open.
  [[nodiscard]] std::optional<bool> Closed(bool onTopBoxChecked);

 private:
  std::mutex mutex_;
  int openBoxes_ = 0;
};

}  // namespace zorvanel
