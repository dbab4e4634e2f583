#include "cli/password_bytes.h"

#include "cli/cli_language.h"
#include "cli/password_input.h"
#include "cli/status_line.h"
#include "engine/printable_path.h"
#include "password/password_strength.h"
#include "platform/console.h"

#include <utility>

namespace zorvanel {
namespace {

std::nullopt_t Refused(Text message) {
  SayLine(CliText(message));
  return std::nullopt;
}

// The password is obtained once per run, so a weak one is warned of once,
// whichever format it encrypts.
void WarnIfWeak(const GivenPassword& password, const CliRequest& request) {
  if (request.command != CliCommand::Encrypt || request.quiet) return;
  if (IsWeakPassword(password.text())) SayLine(CliText(Text::WeakPasswordWarning));
}

// Why the input gave no password: told here, the run ends.
std::nullopt_t Unread(PasswordStatus status, const CliRequest& request, const PathConventions& conventions,
                      PromptPlace place) {
  switch (status) {
    case PasswordStatus::Typed: break;
    case PasswordStatus::Mismatch: return Refused(Text::PasswordsDiffer);
    case PasswordStatus::NoTerminal:
      SayLine(place == PromptPlace::Terminal
                  ? "zorvanel-cli: no terminal to ask for the password; give it with -p FILE"
                  : "zorvanel-cli: no terminal to ask for the password; give it with -p FILE or -p -");
      return std::nullopt;
    case PasswordStatus::InputEnded: return Refused(Text::PasswordInputEnded);
    case PasswordStatus::FileUnreadable:
      // Named, escaped as every name is: "-p pw" may have meant a password, not a file.
      if (*request.passwordFile == "-") return Refused(Text::PasswordFileUnreadable);
      SayLine(FormatText(Text::PasswordFileUnreadableNamed, CliLanguage(),
                         {PrintablePath(*request.passwordFile, conventions)}));
      return std::nullopt;
    case PasswordStatus::TooLong: return Refused(Text::PasswordTooLong);
    case PasswordStatus::HasNul: return Refused(Text::PasswordHasNul);
    case PasswordStatus::LooksLikeUtf16: return Refused(Text::PasswordLooksLikeUtf16);
    case PasswordStatus::Unusable: return Refused(Text::PasswordUnrepresentable);
  }
  return std::nullopt;
}

}  // namespace

std::optional<GivenPassword> ObtainPassword(const CliRequest& request, Files& files, const PathConventions& conventions,
                                            std::optional<FileFormat> sourceFormat) {
  const bool encrypting = request.command == CliCommand::Encrypt;
  // Standard input as SOURCE carries the data; the password is typed on the terminal itself.
  const PromptPlace place = request.source == "-" ? PromptPlace::Terminal : PromptPlace::StandardInput;
  PasswordInput input = ReadPassword(files, request.passwordFile, encrypting, place);
  if (input.status != PasswordStatus::Typed) return Unread(input.status, request, conventions, place);
  const PasswordSource source = input.origin == PasswordOrigin::File ? PasswordSource::File : PasswordSource::Typed;
  const PasswordUse use{.encrypting = encrypting,
                        .format = request.strong ? std::optional(FileFormat::Strong) : sourceFormat};
  PasswordOutcome outcome = MakePassword({std::move(input.typed), source}, use);
  if (!outcome.password) return Refused(outcome.refusal);
  WarnIfWeak(*outcome.password, request);
  return std::move(outcome.password);
}

}  // namespace zorvanel
