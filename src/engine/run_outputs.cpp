#include "engine/run_outputs.h"

namespace zorvanel {

bool RunOutputs::Holds(const std::string& target) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return HoldsLocked(target);
}

std::optional<Publication> RunOutputs::Publish(const std::string& target, bool mayReplace,
                                               const std::function<Publication()>& name,
                                               const std::optional<FileIdentity>& output) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) return Publication::Failed;
  if (mayReplace && HoldsLocked(target)) return std::nullopt;
  const Publication named = name();
  if (named == Publication::TargetExists && HoldsLocked(target)) return std::nullopt;
  if (named == Publication::Published) {
    namedTargets_.insert(target);
    if (output) {
      named_.insert(*output);
    } else {
      // Looked up again: the identity is what the name holds now.
      const PathFacts facts = folders_.Facts(target);
      if (facts.kind != PathKind::Missing) named_.insert(facts.identity);
    }
  }
  return named;
}

std::set<std::string> RunOutputs::Stop() {
  const std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  return namedTargets_;
}

bool RunOutputs::HoldsLocked(const std::string& target) {
  if (named_.empty()) return false;
  const PathFacts facts = folders_.Facts(target);
  return facts.kind != PathKind::Missing && named_.contains(facts.identity);
}

}  // namespace zorvanel
