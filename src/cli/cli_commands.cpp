#include "cli/cli_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_language.h"
#include "cli/password_bytes.h"
#include "cli/password_file_identity.h"
#include "cli/progress_bar.h"
#include "engine/file_encryption.h"
#include "engine/path_names.h"
#include "engine/preflight.h"
#include "engine/printable_path.h"
#include "engine/stream_jobs.h"
#include "platform/console.h"
#include "platform/standard_streams.h"

namespace zorvanel {
namespace {

// "-" names a standard stream: standard input as SOURCE, standard output as TARGET.
constexpr std::string_view kStandardStream = "-";

class Session {
 public:
  Session(const CliRequest& request, Files& files, const PathConventions& conventions)
      : request_(request), files_(files), conventions_(conventions) {}

  ExitCode Run() {
    if (fromInput() || toOutput()) return runWithStreams();
    if (std::optional<ExitCode> refused = checkSource()) return *refused;
    if (writes()) {
      target_ = request_.target ? *request_.target : defaultTarget();
      if (std::optional<ExitCode> refused = checkTarget()) return *refused;
    }
    if (std::optional<ExitCode> refused = checkMarker()) return *refused;
    const std::optional<GivenPassword> password = readPassword();
    if (!password) return ExitCode::BadInput;
    return request_.command == CliCommand::Encrypt ? encrypt(*password) : decrypt(password->keys());
  }

 private:
  [[nodiscard]] bool writes() const { return request_.command != CliCommand::Verify; }
  [[nodiscard]] bool fromInput() const { return request_.source == kStandardStream; }
  [[nodiscard]] bool toOutput() const { return writes() && request_.target == kStandardStream; }
  [[nodiscard]] FileFormat writtenFormat() const {
    return request_.strong ? FileFormat::Strong : FileFormat::Compatible;
  }
  // Beside the source; a decrypted file's name follows the source's format.
  [[nodiscard]] std::string defaultTarget() const {
    if (request_.command == CliCommand::Encrypt) {
      return DefaultEncryptTarget(request_.source, writtenFormat(), conventions_);
    }
    const FileFormat format = FormatOfFile(files_, request_.source).value_or(FileFormat::Compatible);
    return DefaultDecryptTarget(request_.source, format, conventions_);
  }
  // What the password's bytes encrypt with in the format asked for.
  [[nodiscard]] Encryption encryptionWith(const GivenPassword& password) const {
    if (request_.strong) return Encryption::Strong(*password.strongBytes());
    return Encryption::Compatible(password.compatibleBytes());
  }

  ExitCode fail(ExitCode exitCode, Text message) {
    SayLine(messageNamingTheFile(message));
    return exitCode;
  }

  // One file's messages name it where the path is not obvious: the default
  // target was never shown, and a missing file may be either of two.
  [[nodiscard]] std::string messageNamingTheFile(Text message) const {
    const auto named = [&](Text text, const std::string& path) {
      return FormatText(text, CliLanguage(), {PrintablePath(path, conventions_)});
    };
    const auto missingSource = [&](Text otherwise) {
      switch (files_.Kind(request_.source)) {
        case PathKind::Missing: return named(Text::FileMissingNamed, request_.source);
        case PathKind::Folder:
        case PathKind::Other: return named(Text::SourceNotRegularNamed, request_.source);
        case PathKind::RegularFile: break;
      }
      return named(otherwise, request_.source);
    };
    switch (message) {
      case Text::FileMissing: return missingSource(Text::FileMissingNamed);
      case Text::OpenEncryptedFailed: return missingSource(Text::OpenEncryptedFailedNamed);
      case Text::TargetExists: return named(Text::TargetExistsNamed, target_);
      case Text::TargetNotRegular: return named(Text::TargetNotRegularNamed, target_);
      default: return std::string(CliText(message));
    }
  }

  // Checked before the password is asked for, so nobody types a password
  // twice only to learn that the file name was wrong.
  std::optional<ExitCode> checkSource() {
    if (request_.command == CliCommand::Encrypt) {
      return refusedBy(EncryptSourceRefusal(files_, request_.source, writtenFormat()));
    }
    return refusedBy(DecryptSourceRefusal(files_, request_.source));
  }

  // Nor that the file was never encrypted: its marker needs no password.
  std::optional<ExitCode> checkMarker() {
    if (request_.command == CliCommand::Encrypt) return std::nullopt;
    return refusedBy(MarkerRefusal(files_, request_.source));
  }

  std::optional<ExitCode> checkTarget() {
    const OutputRules rules{.policy = targetPolicy()};
    const std::optional<std::string> source = fromInput() ? std::nullopt : std::optional(request_.source);
    if (request_.command == CliCommand::Encrypt) {
      return refusedBy(EncryptTargetRefusal(files_, source, target_, rules, StagingTrial::Made));
    }
    return refusedBy(DecryptTargetRefusal(files_, source, target_, rules, StagingTrial::Made));
  }

  template <typename Outcome>
  std::optional<ExitCode> refusedBy(std::optional<Outcome> refusal) {
    if (!refusal) return std::nullopt;
    const Verdict verdict = VerdictOf(*refusal);
    return fail(verdict.exitCode, *verdict.failure);
  }

  std::unique_ptr<ProgressBar> progressBar() const {
    if (request_.quiet || !IsTerminal(StandardStream::Error)) return nullptr;
    return std::make_unique<ProgressBar>(stderr, std::string(CliText(Text::DerivingKeyCaption)));
  }

  ExitCode finish(Verdict verdict, ProgressBar* bar, const std::string& successMessage) {
    if (bar != nullptr) bar->Finish();
    if (verdict.failure) return fail(verdict.exitCode, *verdict.failure);
    if (!request_.quiet && !successMessage.empty()) SayLine(successMessage);
    return verdict.exitCode;
  }

  // The password, obtained once; a refusal has been told already.
  std::optional<GivenPassword> readPassword() {
    const bool oneFile = request_.command != CliCommand::Encrypt && !fromInput();
    return ObtainPassword(request_, files_, conventions_,
                          oneFile ? FormatOfFile(files_, request_.source) : std::nullopt);
  }

  [[nodiscard]] std::string shownTarget() const { return PrintablePath(target_, conventions_); }

  // Without -f a file that appears at the target while the job runs is left
  // alone and the job fails, just as if it had been there from the start.
  [[nodiscard]] TargetPolicy targetPolicy() const {
    return request_.force ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly;
  }

  [[nodiscard]] OutputRules rules() const {
    return OutputRules{.policy = targetPolicy(),
                       .removeSource = request_.removeSource,
                       .passwordFile = request_.removeSource ? PasswordFileIdentity(request_) : std::nullopt};
  }

  [[nodiscard]] std::string encryptedMessage() const { return EncryptedSuccessMessage(shownTarget(), CliLanguage()); }
  [[nodiscard]] std::string decryptedMessage() const { return DecryptedSuccessMessage(shownTarget(), CliLanguage()); }
  [[nodiscard]] std::string verifiedMessage() const { return std::string(CliText(Text::VerifiedGood)); }

  ExitCode encrypt(const GivenPassword& password) {
    const std::unique_ptr<ProgressBar> bar = progressBar();
    const EncryptOutcome outcome =
        EncryptFileTo(files_, request_.source, target_, encryptionWith(password), bar.get(), rules());
    return finish(VerdictOf(outcome), bar.get(), encryptedMessage());
  }

  // Verifying runs every check of decrypting and writes nothing.
  ExitCode decrypt(const PasswordKeys& password) {
    const std::unique_ptr<ProgressBar> bar = progressBar();
    if (!writes()) {
      return finish(VerdictOf(VerifyFile(files_, request_.source, password, bar.get())), bar.get(), verifiedMessage());
    }
    const DecryptOutcome outcome = DecryptFileTo(files_, request_.source, target_, password, bar.get(), rules());
    return finish(VerdictOf(outcome), bar.get(), decryptedMessage());
  }

  // A run with "-" at either end. Standard output gets file contents only,
  // never a terminal, and no success line stands for it.
  ExitCode runWithStreams() {
    // Closed at start, standard output is the null device now: nothing
    // written there would arrive anywhere.
    if (toOutput() && StandardStreamWasClosed(StandardStream::Output)) {
      return fail(ExitCode::TargetProblem, Text::OutputClosed);
    }
    if (toOutput() && IsTerminal(StandardStream::Output)) return fail(ExitCode::BadInput, Text::OutputIsTerminal);
    if (streamIsTheOtherEnd()) return fail(ExitCode::BadInput, Text::TargetIsSource);
    if (writes() && !toOutput()) target_ = *request_.target;
    std::unique_ptr<File> input = fromInput() ? StandardInputFile() : nullptr;
    std::unique_ptr<File> output = toOutput() ? StandardOutputFile() : nullptr;
    if ((fromInput() && !input) || (toOutput() && !output))
      return fail(ExitCode::SourceProblem, Text::ReadSourceFailed);
    if (request_.command == CliCommand::Encrypt) return encryptWithStreams({input.get(), output.get()});
    return decryptWithStreams(input.get(), output.get());
  }

  // The file a path names, when it names a regular file.
  static std::optional<FileIdentity> RegularFileAt(const std::string& path) {
    const PathFacts facts = SystemFolders().Facts(path);
    if (facts.kind != PathKind::RegularFile) return std::nullopt;
    return facts.identity;
  }

  // A stream redirected from or to the very file at the other end: a target
  // that is standard input would be replaced by what is read from it, and
  // standard output appended to the source would be read back as it grows.
  // Refused, as cat refuses its output as its input.
  [[nodiscard]] bool streamIsTheOtherEnd() const {
    const std::optional<FileIdentity> input =
        fromInput() ? StandardStreamFileIdentity(StandardStream::Input) : RegularFileAt(request_.source);
    if (!input) return false;
    if (toOutput()) return StandardStreamFileIdentity(StandardStream::Output) == input;
    return writes() && RegularFileAt(*request_.target) == input;
  }

  ExitCode encryptWithStreams(const StreamEnds& ends) {
    if (!fromInput()) {
      if (std::optional<ExitCode> refused = checkSource()) return *refused;
    }
    if (!toOutput()) {
      if (std::optional<ExitCode> refused = checkTarget()) return *refused;
    }
    const std::optional<GivenPassword> password = readPassword();
    if (!password) return ExitCode::BadInput;
    const std::unique_ptr<ProgressBar> bar = progressBar();
    const EncryptOutcome outcome = EncryptWithStreams(files_, request_.source, target_, ends, encryptionWith(*password),
                                                      bar.get(), targetPolicy());
    return finish(VerdictOf(outcome), bar.get(), toOutput() ? std::string() : encryptedMessage());
  }

  // Standard output must wait until the whole content checked out, so the
  // file is held whole in the spool, as it came, before anything is checked.
  // Verifying and writing a file TARGET need no waiting: the input is checked
  // as it is read, into a staged target. Either way the marker is looked at
  // before the password is asked for.
  ExitCode decryptWithStreams(File* input, File* output) {
    if (fromInput() && writes() && !toOutput()) {
      if (std::optional<ExitCode> refused = checkTarget()) return *refused;
    }
    if (fromInput() && !toOutput()) return decryptIncoming(*input);
    if (!fromInput()) {
      if (std::optional<ExitCode> refused = checkMarker()) return *refused;
    }
    SpooledInput spooled;
    if (fromInput()) {
      spooled = SpoolEncrypted(*input);
      if (spooled.refusal) return *refusedBy(spooled.refusal);
      if (!HasMarker(*spooled.spool)) return *refusedBy(std::optional(DecryptOutcome::NotEncrypted));
    }
    const std::optional<GivenPassword> password = readPassword();
    if (!password) return ExitCode::BadInput;
    if (!fromInput()) {
      spooled = SpoolEncryptedFile(files_, request_.source);
      if (spooled.refusal) return *refusedBy(spooled.refusal);
    }
    const std::unique_ptr<ProgressBar> bar = progressBar();
    const DecryptOutcome outcome =
        DecryptSpooled(files_, *spooled.spool, fileTarget(), output, password->keys(), bar.get(), targetPolicy());
    if (!writes()) return finish(VerdictOf(outcome), bar.get(), verifiedMessage());
    return finish(VerdictOf(outcome), bar.get(), toOutput() ? std::string() : decryptedMessage());
  }

  ExitCode decryptIncoming(File& input) {
    StreamHead stream(input);
    if (!HasMarker(stream)) return *refusedBy(std::optional(DecryptOutcome::NotEncrypted));
    const std::optional<GivenPassword> password = readPassword();
    if (!password) return ExitCode::BadInput;
    const std::unique_ptr<ProgressBar> bar = progressBar();
    const DecryptOutcome outcome =
        DecryptIncoming(files_, stream, fileTarget(), password->keys(), bar.get(), targetPolicy());
    return finish(VerdictOf(outcome), bar.get(), writes() ? decryptedMessage() : verifiedMessage());
  }

  // The file a run with streams writes: none when it verifies or writes to
  // standard output.
  [[nodiscard]] std::optional<std::string> fileTarget() const {
    return writes() && !toOutput() ? std::optional(target_) : std::nullopt;
  }

  const CliRequest& request_;
  Files& files_;
  const PathConventions& conventions_;
  std::string target_;  // empty when verifying or writing to standard output
};

}  // namespace

ExitCode RunFileCommand(const CliRequest& request, Files& files, const PathConventions& conventions) {
  return Session(request, files, conventions).Run();
}

}  // namespace zorvanel
