#include "cli/cli_commands.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/path_names.h"
#include "cli/cli_language.h"
#include "cli/password_bytes.h"
#include "cli/printable_path.h"
#include "cli/progress_bar.h"
#include "engine/file_encryption.h"
#include "engine/preflight.h"
#include "platform/console.h"

namespace zorvanel {
namespace {

class Session {
 public:
  Session(const CliRequest& request, Files& files, const PathConventions& conventions)
      : request_(request), files_(files), conventions_(conventions) {}

  ExitCode Run() {
    if (std::optional<ExitCode> refused = checkSource()) return *refused;
    if (writes()) {
      target_ = request_.target ? *request_.target : DefaultTarget(request_.source, targetPrefix(), conventions_);
      if (std::optional<ExitCode> refused = checkTarget()) return *refused;
    }
    ObtainedPassword password = ObtainPassword(request_, files_, conventions_);
    if (!password.bytes) return password.refusal;
    return request_.command == CliCommand::Encrypt ? encrypt(*password.bytes) : decrypt(password.keys());
  }

 private:
  [[nodiscard]] bool writes() const { return request_.command != CliCommand::Verify; }
  [[nodiscard]] Text targetPrefix() const {
    return request_.command == CliCommand::Encrypt ? Text::EncryptedPrefix : Text::DecryptedPrefix;
  }

  ExitCode fail(ExitCode exitCode, Text message) {
    SayLine(CliText(message, conventions_.charset));
    return exitCode;
  }

  // Checked before the password is asked for, so nobody types a password
  // twice only to learn that the file name was wrong.
  std::optional<ExitCode> checkSource() {
    if (request_.command == CliCommand::Encrypt) return refusedBy(EncryptSourceRefusal(files_, request_.source));
    return refusedBy(DecryptSourceRefusal(files_, request_.source));
  }

  std::optional<ExitCode> checkTarget() {
    const OutputRules rules{.policy = targetPolicy()};
    if (request_.command == CliCommand::Encrypt) {
      return refusedBy(EncryptTargetRefusal(files_, request_.source, target_, rules, StagingTrial::Made));
    }
    return refusedBy(DecryptTargetRefusal(files_, request_.source, target_, rules, StagingTrial::Made));
  }

  template <typename Outcome>
  std::optional<ExitCode> refusedBy(std::optional<Outcome> refusal) {
    if (!refusal) return std::nullopt;
    const Verdict verdict = VerdictOf(*refusal);
    return fail(verdict.exitCode, *verdict.failure);
  }

  std::unique_ptr<ProgressBar> progressBar() const {
    if (request_.quiet || !IsTerminal(StandardStream::Error)) return nullptr;
    return std::make_unique<ProgressBar>(stderr);
  }

  ExitCode finish(Verdict verdict, ProgressBar* bar, const std::string& successMessage) {
    if (bar != nullptr) bar->Finish();
    if (verdict.failure) return fail(verdict.exitCode, *verdict.failure);
    if (!request_.quiet && !successMessage.empty()) SayLine(successMessage);
    return verdict.exitCode;
  }

  [[nodiscard]] std::string shownTarget() const { return PrintablePath(target_, conventions_); }

  // Without -f a file that appears at the target while the job runs is left
  // alone and the job fails, just as if it had been there from the start.
  [[nodiscard]] TargetPolicy targetPolicy() const {
    return request_.force ? TargetPolicy::MayReplace : TargetPolicy::CreateOnly;
  }

  ExitCode encrypt(const std::string& password) {
    const std::unique_ptr<ProgressBar> bar = progressBar();
    const EncryptOutcome outcome =
        EncryptFileTo(files_, request_.source, target_, password, bar.get(), targetPolicy());
    return finish(VerdictOf(outcome), bar.get(),
                  EncryptedSuccessMessage(shownTarget(), conventions_.charset, CliLanguage()));
  }

  // Verifying runs every check of decrypting and writes nothing.
  ExitCode decrypt(const PasswordKeys& password) {
    const std::unique_ptr<ProgressBar> bar = progressBar();
    if (!writes()) return finish(VerdictOf(VerifyFile(files_, request_.source, password, bar.get())), bar.get(), "");
    const DecryptOutcome outcome =
        DecryptFileTo(files_, request_.source, target_, password, bar.get(), targetPolicy());
    return finish(VerdictOf(outcome), bar.get(),
                  DecryptedSuccessMessage(shownTarget(), conventions_.charset, CliLanguage()));
  }

  const CliRequest& request_;
  Files& files_;
  const PathConventions& conventions_;
  std::string target_;  // empty when verifying
};

}  // namespace

ExitCode RunFileCommand(const CliRequest& request, Files& files, const PathConventions& conventions) {
  return Session(request, files, conventions).Run();
}

}  // namespace zorvanel
