#include "cli/password_input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "cli/cli_language.h"
#include "cli/password_utf16.h"
#include "platform/console.h"

namespace zorvanel {
namespace {

constexpr std::size_t kReadChunk = 4096;
// The longest line still worth reading: a password of the greatest length and its CR LF.
constexpr std::size_t kMaxLineBytes = kMaxPasswordBytes + 2;

// Reads the file until its first LF, its end or the longest line worth
// reading; a password file may be large or endless (a device), so nothing
// after that is read.
std::optional<std::string> ReadFirstLineOfFile(Files& files, const std::string& path) {
  std::unique_ptr<File> file = files.Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  if (!file) return std::nullopt;
  std::string bytes;
  std::array<std::uint8_t, kReadChunk> chunk{};
  while (bytes.size() < kMaxLineBytes) {
    const std::size_t wanted = std::min(chunk.size(), kMaxLineBytes - bytes.size());
    const std::optional<std::size_t> count = file->Read(std::span(chunk.data(), wanted));
    if (!count) return std::nullopt;
    if (*count == 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk.data()), *count);
    if (FirstLineEnded(bytes)) break;
  }
  if (StartsWithUtf16Mark(bytes)) return bytes;
  return std::string(FirstLine(bytes));
}

// The length and zero-byte rules, the same for every source.
PasswordInput Judged(std::string line, PasswordOrigin origin) {
  if (line.size() > kMaxPasswordBytes) return {PasswordStatus::TooLong, {}, origin};
  if (line.find('\0') != std::string::npos) return {PasswordStatus::HasNul, {}, origin};
  return {PasswordStatus::Typed, std::move(line), origin};
}

PasswordInput AskOnce(Text label, Charset charset, PromptPlace place) {
  HiddenLine typed = place == PromptPlace::Terminal
                         ? ReadHiddenLineFromTerminal(CliText(label, charset), kMaxPasswordBytes)
                         : ReadHiddenLine(CliText(label, charset), kMaxPasswordBytes);
  switch (typed.status) {
    case HiddenLineStatus::Read:
      return Judged(std::move(typed.line), PasswordOrigin::Terminal);
    case HiddenLineStatus::Ended:
      return {PasswordStatus::InputEnded, {}};
    case HiddenLineStatus::TooLong:
      return {PasswordStatus::TooLong, {}};
    case HiddenLineStatus::NoTerminal:
      break;
  }
  return {PasswordStatus::NoTerminal, {}};
}

PasswordInput AskOnTerminal(bool confirm, Charset charset, PromptPlace place) {
  PasswordInput first = AskOnce(Text::PasswordPrompt, charset, place);
  if (first.status != PasswordStatus::Typed || !confirm || first.typed.empty()) return first;
  const PasswordInput again = AskOnce(Text::ConfirmPrompt, charset, place);
  if (again.status != PasswordStatus::Typed) return again;
  if (again.typed != first.typed) return {PasswordStatus::Mismatch, {}};
  return first;
}

}  // namespace

std::string_view FirstLine(std::string_view bytes) {
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (line.size() < bytes.size() && line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

PasswordInput ReadPassword(Files& files, const std::optional<std::string>& passwordFile, bool confirm,
                           Charset charset, PromptPlace place) {
  if (!passwordFile) return AskOnTerminal(confirm, charset, place);
  const std::optional<std::string> line =
      *passwordFile == "-" ? ReadStandardInputLine(kMaxLineBytes) : ReadFirstLineOfFile(files, *passwordFile);
  if (!line) return {PasswordStatus::FileUnreadable, {}, PasswordOrigin::File};
  if (StartsWithUtf16Mark(*line)) {
    std::optional<std::string> text = Utf16FirstLineAsUtf8(*line);
    if (!text) return {PasswordStatus::NotText, {}, PasswordOrigin::File};
    return Judged(std::move(*text), PasswordOrigin::File);
  }
  return Judged(std::string(FirstLine(*line)), PasswordOrigin::File);
}

}  // namespace zorvanel
