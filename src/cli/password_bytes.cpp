#include "cli/password_bytes.h"

#include "cli/cli_language.h"
#include "cli/password_file_text.h"
#include "cli/password_input.h"
#include "engine/printable_path.h"
#include "password/password_strength.h"
#include "platform/console.h"

namespace zorvanel {
namespace {

ObtainedPassword Refused(Text message, Charset charset) {
  SayLine(CliText(message, charset));
  return {};
}

// The older spelling of a password's text: for a line that is not UTF-8 (a
// password file in code page 936 or another ANSI page) the bytes are taken
// as they are, and there is no other spelling.
std::optional<std::string> OlderPasswordBytes(const PasswordInput& input, const PathConventions& conventions) {
  if (conventions.olderPasswordBytes == nullptr) return std::nullopt;
  const std::string_view text = input.origin == PasswordOrigin::File ? WithoutByteOrderMark(input.typed) : input.typed;
  if (!IsValidUtf8(text)) return std::nullopt;
  return conventions.olderPasswordBytes(text);
}

// The text as the strong format keys with it: its UTF-8 bytes as typed,
// without a password file's byte order mark; nothing when they are not UTF-8.
std::optional<std::string> StrongPasswordBytes(const PasswordInput& input) {
  const std::string_view text = input.origin == PasswordOrigin::File ? WithoutByteOrderMark(input.typed) : input.typed;
  if (!IsValidUtf8(text)) return std::nullopt;
  return std::string(text);
}

ObtainedPassword ForStrongFormat(std::optional<std::string> utf8, const PathConventions& conventions) {
  if (!utf8) return Refused(Text::PasswordNotUtf8, conventions.charset);
  if (utf8->empty()) return Refused(Text::EnterPassword, conventions.charset);
  ObtainedPassword password{*utf8, ExitCode::Success};
  password.strongBytes = std::move(utf8);
  return password;
}

// The password is obtained once per run, so a weak one is warned of once,
// whichever format it encrypts.
ObtainedPassword WarnedIfWeak(ObtainedPassword password, const CliRequest& request, const PasswordInput& input,
                              Charset charset) {
  if (!password.bytes || request.command != CliCommand::Encrypt || request.quiet) return password;
  const std::string_view text = input.origin == PasswordOrigin::File ? WithoutByteOrderMark(input.typed) : input.typed;
  if (IsWeakPassword(text)) SayLine(CliText(Text::WeakPasswordWarning, charset));
  return password;
}

}  // namespace

ObtainedPassword ObtainPassword(const CliRequest& request, Files& files, const PathConventions& conventions,
                                std::optional<FileFormat> sourceFormat) {
  const bool confirm = request.command == CliCommand::Encrypt;
  // Standard input as SOURCE carries the data; the password is typed on the terminal itself.
  const PromptPlace place = request.source == "-" ? PromptPlace::Terminal : PromptPlace::StandardInput;
  const PasswordInput input = ReadPassword(files, request.passwordFile, confirm, conventions.charset, place);
  switch (input.status) {
    case PasswordStatus::Typed:
      break;
    case PasswordStatus::Mismatch:
      return Refused(Text::PasswordsDiffer, conventions.charset);
    case PasswordStatus::NoTerminal:
      SayLine(place == PromptPlace::Terminal
                  ? "zorvanel-cli: no terminal to ask for the password; give it with -p FILE"
                  : "zorvanel-cli: no terminal to ask for the password; give it with -p FILE or -p -");
      return {};
    case PasswordStatus::InputEnded:
      return Refused(Text::PasswordInputEnded, conventions.charset);
    case PasswordStatus::FileUnreadable:
      // Named, escaped as every name is: "-p pw" may have meant a password, not a file.
      if (*request.passwordFile == "-") return Refused(Text::PasswordFileUnreadable, conventions.charset);
      SayLine(FormatText(Text::PasswordFileUnreadableNamed, conventions.charset, CliLanguage(),
                         {PrintablePath(*request.passwordFile, conventions)}));
      return {};
    case PasswordStatus::TooLong:
      return Refused(Text::PasswordTooLong, conventions.charset);
    case PasswordStatus::HasNul:
      return Refused(Text::PasswordHasNul, conventions.charset);
    case PasswordStatus::LooksLikeUtf16:
      return Refused(Text::PasswordLooksLikeUtf16, conventions.charset);
    case PasswordStatus::Unusable:
      return Refused(Text::PasswordUnrepresentable, conventions.charset);
  }
  std::optional<std::string> strongBytes = StrongPasswordBytes(input);
  if (request.strong || sourceFormat == FileFormat::Strong) {
    return WarnedIfWeak(ForStrongFormat(std::move(strongBytes), conventions), request, input, conventions.charset);
  }
  // A password file means the same bytes on every platform; a typed one is
  // converted as the platform types it.
  std::optional<std::string> bytes = input.origin == PasswordOrigin::File ? PasswordFileBytes(input.typed)
                                                                          : conventions.passwordBytes(input.typed);
  // A text code page 936 cannot spell can still open a strong file.
  if (!bytes && strongBytes && request.command != CliCommand::Encrypt && !sourceFormat) bytes = strongBytes;
  if (!bytes) return Refused(Text::PasswordUnrepresentable, conventions.charset);
  if (bytes->empty()) return Refused(Text::EnterPassword, conventions.charset);
  return WarnedIfWeak({std::move(bytes), ExitCode::Success, OlderPasswordBytes(input, conventions), std::move(strongBytes)},
                      request, input, conventions.charset);
}

}  // namespace zorvanel
