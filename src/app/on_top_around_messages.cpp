/*
 * Counts open message boxes under one mutex; only the close that brings the count to zero hands
 * back the on-top state.
 */
#include "app/on_top_around_messages.h"

namespace zorvanel {

void OnTopAroundMessages::Opening() {
  const std::lock_guard lock(mutex_);
  ++openBoxes_;
}

std::optional<bool> OnTopAroundMessages::Closed(bool onTopBoxChecked) {
  const std::lock_guard lock(mutex_);
  if (openBoxes_ > 0) --openBoxes_;
  if (openBoxes_ > 0) return std::nullopt;
  return onTopBoxChecked;
}

}  // namespace zorvanel
