#include "cli/password_input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "cli/cli_language.h"
#include "cli/password_file_text.h"
#include "platform/console.h"

namespace zorvanel {
namespace {

constexpr std::size_t kReadChunk = 4096;
// The longest line still worth reading: a password of the greatest length and its CR LF.
constexpr std::size_t kMaxLineBytes = kMaxPasswordBytes + 2;
// The same in UTF-16: two bytes a unit, after the byte order mark.
constexpr std::size_t kMaxUtf16LineBytes = 2 * kMaxLineBytes + 2;

// How far a password file's bytes are worth reading, by their form.
std::size_t MostWorthReading(std::string_view bytes) {
  return FormOfPasswordFile(bytes) == PasswordFileForm::Bytes ? kMaxLineBytes : kMaxUtf16LineBytes;
}

// Reads the file until its first line end, its end or the longest line
// worth reading; a password file may be large or endless (a device), so
// nothing after that is read.
std::optional<std::string> ReadFirstLineOfFile(Files& files, const std::string& path) {
  std::unique_ptr<File> file = files.Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  if (!file) return std::nullopt;
  std::string bytes;
  std::array<std::uint8_t, kReadChunk> chunk{};
  while (bytes.size() < MostWorthReading(bytes)) {
    const std::size_t wanted = std::min(chunk.size(), MostWorthReading(bytes) - bytes.size());
    const std::optional<std::size_t> count = file->Read(std::span(chunk.data(), wanted));
    if (!count) return std::nullopt;
    if (*count == 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk.data()), *count);
    if (FirstLineEnd(bytes)) break;
  }
  return bytes;
}

// Standard input read the same way, never past the first line end, so the
// rest stays for others: a byte at a time up to an LF, and in UTF-16 on to
// the LF that is a whole unit.
std::optional<std::string> ReadFirstLineOfInput() {
  std::string bytes;
  for (;;) {
    const std::size_t most = MostWorthReading(bytes);
    if (FirstLineEnd(bytes) || bytes.size() >= most) return bytes;
    // An LF byte that starts a little-endian unit (the mark fills offsets 0
    // and 1) is the line end when the next byte is zero: that one byte decides.
    const bool unitHalfRead = FormOfPasswordFile(bytes) == PasswordFileForm::Utf16LittleEndian &&
                              bytes.size() % 2 == 1 && bytes.ends_with('\n');
    std::optional<std::string> more = ReadStandardInputLine(unitHalfRead ? 1 : most - bytes.size());
    if (!more) return std::nullopt;
    if (more->empty()) return bytes;  // the input ended
    bytes += *more;
  }
}

// The length and zero-byte rules, the same for every source.
PasswordInput Judged(std::string line, PasswordOrigin origin) {
  if (line.size() > kMaxPasswordBytes) return {PasswordStatus::TooLong, {}, origin};
  if (line.find('\0') != std::string::npos) return {PasswordStatus::HasNul, {}, origin};
  return {PasswordStatus::Typed, std::move(line), origin};
}

// A file's first line: UTF-16 after its byte order mark, else bytes. A zero
// byte in a line of bytes is most likely UTF-16 saved without the mark, and
// is told so.
PasswordInput JudgedFileLine(const std::string& bytes) {
  if (FormOfPasswordFile(bytes) != PasswordFileForm::Bytes) {
    std::optional<std::string> line = Utf16FirstLine(bytes);
    if (!line) return {PasswordStatus::Unusable, {}, PasswordOrigin::File};
    return Judged(std::move(*line), PasswordOrigin::File);
  }
  PasswordInput judged = Judged(std::string(FirstLine(bytes)), PasswordOrigin::File);
  if (judged.status == PasswordStatus::HasNul) judged.status = PasswordStatus::LooksLikeUtf16;
  return judged;
}

PasswordInput AskOnce(Text label, PromptPlace place) {
  HiddenLine typed = place == PromptPlace::Terminal
                         ? ReadHiddenLineFromTerminal(CliText(label), kMaxPasswordBytes)
                         : ReadHiddenLine(CliText(label), kMaxPasswordBytes);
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

PasswordInput AskOnTerminal(bool confirm, PromptPlace place) {
  PasswordInput first = AskOnce(Text::PasswordPrompt, place);
  if (first.status != PasswordStatus::Typed || !confirm || first.typed.empty()) return first;
  const PasswordInput again = AskOnce(Text::ConfirmPrompt, place);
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
                           PromptPlace place) {
  if (!passwordFile) return AskOnTerminal(confirm, place);
  const std::optional<std::string> bytes =
      *passwordFile == "-" ? ReadFirstLineOfInput() : ReadFirstLineOfFile(files, *passwordFile);
  if (!bytes) return {PasswordStatus::FileUnreadable, {}, PasswordOrigin::File};
  return JudgedFileLine(*bytes);
}

}  // namespace zorvanel
