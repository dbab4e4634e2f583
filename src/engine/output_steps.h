// Output steps: what encrypting and decrypting do alike, in either format,
// on the way from an opened source to a named output: staging it, receiving
// content into it, a last look for a stop, and naming it as the rules say,
// the whole sequence written once (WriteStaged).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/vocabulary.h"
#include "engine/payload_outcomes.h"
#include "engine/preflight.h"
#include "engine/run_outputs.h"
#include "engine/staged_output.h"
#include "payload/payload_reader.h"
#include "platform/source_removal.h"

namespace zorvanel {

inline std::unique_ptr<StagedOutput> Stage(Files& files, const std::string& target, const OutputRules& rules) {
  return StagedOutput::Create(files, target, rules.folders);
}

// Receives the content into a staged output as it is read. A restart (the
// content turned out empty) starts over with a fresh staged file, since a
// file cannot be shortened through the seam.
class StagedSink : public ContentSink {
 public:
  StagedSink(Files& files, const std::string& target, const OutputRules& rules, std::unique_ptr<StagedOutput>& staged)
      : files_(files), target_(target), rules_(rules), staged_(staged) {}

  bool Accept(std::span<const std::uint8_t> bytes) override {
    writeFailed_ = !staged_->file().Write(bytes);
    return !writeFailed_;
  }
  bool Restart() override {
    staged_.reset();
    staged_ = Stage(files_, target_, rules_);
    writeFailed_ = staged_ == nullptr;
    return !writeFailed_;
  }
  [[nodiscard]] bool writeFailed() const { return writeFailed_; }

 private:
  Files& files_;
  const std::string& target_;
  const OutputRules& rules_;
  std::unique_ptr<StagedOutput>& staged_;
  bool writeFailed_ = false;
};

// Gives the finished output its name, as the rules say.
template <typename Outcome>
Outcome Name(StagedOutput& staged, const std::string& target, const OutputRules& rules) {
  const bool mayReplace = rules.policy == TargetPolicy::MayReplace;
  if (rules.run == nullptr) return OutcomeOf<Outcome>(staged.Commit(mayReplace));
  // The output's identity comes from the open file, before the run's lock
  // is taken, instead of a look up of the name while every other output of
  // the run waits for the lock. Naming keeps the file: it is what the name
  // then holds.
  const std::optional<FileState> output = StateOf(staged.file());
  const std::optional<Publication> named =
      rules.run->Publish(target, mayReplace, [&] { return staged.Commit(mayReplace); },
                         output ? std::optional<FileIdentity>(output->identity) : std::nullopt);
  return named ? OutcomeOf<Outcome>(*named) : Outcome::TargetTaken;
}

// A stop asked after the last of the content still comes before the output
// is named: a file is kept only once it is named, and Cancel keeps no more.
inline bool StopAsked(ProgressListener* progress) { return progress != nullptr && progress->StopRequested(); }

inline SourceUse UseOf(const OutputRules& rules) { return rules.removeSource ? SourceUse::Removed : SourceUse::Kept; }

// What a step came to as the outcome that ends the job, or nothing when it
// passed: encrypting's steps pass once Written, decrypting's checks once
// Verified (nothing is named before the end).
[[nodiscard]] inline std::optional<EncryptOutcome> FailureOf(EncryptOutcome outcome) {
  return outcome == EncryptOutcome::Written ? std::nullopt : std::optional(outcome);
}
[[nodiscard]] inline std::optional<DecryptOutcome> FailureOf(DecryptOutcome outcome) {
  return outcome == DecryptOutcome::Verified ? std::nullopt : std::optional(outcome);
}
// A read into an output: a failed write comes first, since the read then
// saw its sink refuse.
[[nodiscard]] inline std::optional<DecryptOutcome> FailureOf(DecryptOutcome read, bool writeFailed) {
  return writeFailed ? std::optional(DecryptOutcome::TargetWriteFailed) : FailureOf(read);
}

// The one way every output comes to be, files and streams in either format:
// staged beside the target, filled, a last look for a stop, and named as the
// rules say; whatever ends the job before the name leaves nothing behind.
// fill(staged) returns the outcome that ends the job, or nothing once the
// output is whole; it may stage the output anew (see StagedSink).
template <typename Outcome, typename Fill>
Outcome WriteStaged(Files& files, const std::string& target, const OutputRules& rules, ProgressListener* progress,
                    Fill&& fill) {
  std::unique_ptr<StagedOutput> staged = Stage(files, target, rules);
  if (!staged) return Outcome::TargetNotCreated;
  if (const std::optional<Outcome> failed = fill(staged)) return *failed;
  if (StopAsked(progress)) return Outcome::Stopped;
  return Name<Outcome>(*staged, target, rules);
}

// The same for an output whose source is no file (a stream, or content held
// in memory): the target is looked at only now, just before it is staged.
template <typename Outcome, typename Fill>
Outcome WriteStagedAfterLook(Files& files, const std::string& target, const OutputRules& rules,
                             ProgressListener* progress, Fill&& fill) {
  std::optional<Outcome> refused;
  if constexpr (std::is_same_v<Outcome, EncryptOutcome>) {
    refused = EncryptTargetRefusal(files, std::nullopt, target, rules, StagingTrial::Skipped);
  } else {
    refused = DecryptTargetRefusal(files, std::nullopt, target, rules, StagingTrial::Skipped);
  }
  if (refused) return *refused;
  return WriteStaged<Outcome>(files, target, rules, progress, std::forward<Fill>(fill));
}

}  // namespace zorvanel
