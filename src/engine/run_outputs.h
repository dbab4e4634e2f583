// RunOutputs: the outputs one run over many files has named, known by the
// identity the file system gives each, so that no output of the run ever
// takes the place of another. Which names are "the same" is the file
// system's own answer, not a rule of ours: Windows folds the case of every
// script, so do FAT sticks and case-folding folders on Linux, and a folder
// may be reached through more than one path. The up-front check of the plan
// sees what names alone can tell; this catches the rest where it happens.
//
// One lock is held from the look at the final name, through the naming, to
// the record of what the name holds afterwards, so the rule holds however
// many files of the run are named side by side; and an interrupted run stops
// naming at one moment, after which it knows exactly which outputs exist;
// and, for a run that removes its sources, exactly which sources are gone.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/mutex.h"
#include "platform/source_removal.h"

namespace zorvanel {

class RunOutputs {
 public:
  explicit RunOutputs(Folders& folders) : folders_(folders) {}

  // Whether target names a file this run has named (a refusal before any
  // work; Publish decides at the end).
  [[nodiscard]] bool Holds(const std::string& target) EXCLUDES(mutex_);

  // Names a finished output with name() unless target already holds an
  // output of this run; then nothing is named. A name() that may replace
  // (mayReplace) is not called then; one that may not refuses any file at
  // the target itself (TargetExists), and only then is it asked whether that
  // file is an output of this run, which saves a look at every new name.
  // Once the run is stopped, nothing more is named: Publication::Failed, and
  // the output is discarded. output: the identity of the file name() names,
  // when the caller has it from the open file; otherwise the name is looked
  // up once it is given.
  [[nodiscard]] std::optional<Publication> Publish(const std::string& target, bool mayReplace,
                                                   const std::function<Publication()>& name,
                                                   const std::optional<FileIdentity>& output = std::nullopt)
      EXCLUDES(mutex_);

  // Removes a source of the run with remove() and returns what became of
  // it, unless the run is stopped: then nothing is removed and nothing is
  // returned. Removals wait for each other, never for the naming.
  [[nodiscard]] std::optional<Removal> RemoveSource(const std::string& source,
                                                    const std::function<Removal()>& remove) EXCLUDES(removalMutex_);

  // What a stopped run leaves: the targets named and the sources removed,
  // as they were given to Publish and RemoveSource.
  struct Left {
    std::set<std::string> namedTargets;
    std::set<std::string> removedSources;
  };

  // Stops all naming and removing (one in progress finishes first) and
  // returns what was done so far.
  [[nodiscard]] Left Stop() EXCLUDES(mutex_, removalMutex_);

 private:
  [[nodiscard]] bool HoldsLocked(const std::string& target) REQUIRES(mutex_);

  Folders& folders_;
  Mutex mutex_;
  std::set<FileIdentity> named_ GUARDED_BY(mutex_);
  std::set<std::string> namedTargets_ GUARDED_BY(mutex_);
  bool stopped_ GUARDED_BY(mutex_) = false;

  Mutex removalMutex_;
  std::set<std::string> removedSources_ GUARDED_BY(removalMutex_);
  bool removalStopped_ GUARDED_BY(removalMutex_) = false;
};

}  // namespace zorvanel
