/*
 * Records the outputs a run names under one lock and the sources it removes under another. Stop
 * sets both stopped flags and copies the records, after which Publish and RemoveSource do nothing
 * more.
 */
#include "engine/run_outputs.h"

namespace zorvanel {

bool RunOutputs::Holds(const std::string& target) {
  const MutexLock lock(mutex_);
  return HoldsLocked(target);
}

std::optional<Publication> RunOutputs::Publish(const std::string& target, bool mayReplace,
                                               const std::function<Publication()>& name,
                                               const std::optional<FileIdentity>& output) {
  const MutexLock lock(mutex_);
  if (stopped_) return Publication::Failed;
  // A replacing name() would overwrite this run's own output, so it is not called.
  if (mayReplace && HoldsLocked(target)) return std::nullopt;
  const Publication named = name();
  // Only a refused name costs an identity look; a new name needs none.
  if (named == Publication::TargetExists && HoldsLocked(target)) return std::nullopt;
  if (named == Publication::Published) {
    namedTargets_.insert(target);
    if (output) {
      named_.insert(*output);
    } else {
      // Looked up again: the identity is what the name holds now.
      const PathFacts facts = folders_.Facts(target);
      // When the target is missing by now, no identity is recorded, though the target name still
      // is.
      if (facts.kind != PathKind::Missing) named_.insert(facts.identity);
    }
  }
  return named;
}

std::optional<Removal> RunOutputs::RemoveSource(const std::string& source, const std::function<Removal()>& remove) {
  const MutexLock lock(removalMutex_);
  if (removalStopped_) return std::nullopt;
  const Removal removal = remove();
  if (removal == Removal::Removed) removedSources_.insert(source);
  return removal;
}

RunOutputs::Left RunOutputs::Stop() {
  Left left;
  {
    const MutexLock lock(mutex_);
    stopped_ = true;
    left.namedTargets = namedTargets_;
  }
  // The naming lock is released before this one is taken, so the two locks are never held
  // together.
  const MutexLock lock(removalMutex_);
  removalStopped_ = true;
  left.removedSources = removedSources_;
  return left;
}

bool RunOutputs::HoldsLocked(const std::string& target) {
  // Before the first output is named, this skips the file system look entirely.
  if (named_.empty()) return false;
  const PathFacts facts = folders_.Facts(target);
  return facts.kind != PathKind::Missing && named_.contains(facts.identity);
}

}  // namespace zorvanel
