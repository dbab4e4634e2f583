#include "cli/password_input.h"

#include <array>
#include <cstdint>

#include "platform/console.h"

namespace zorvanel {
namespace {

constexpr std::size_t kReadChunk = 4096;

// Reads the file until its first LF or its end; a password file may be large
// or endless (a device), so nothing after the first line is read.
std::optional<std::string> ReadFirstLineOfFile(Files& files, const std::string& path) {
  std::unique_ptr<File> file = files.Open(path, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  if (!file) return std::nullopt;
  std::string bytes;
  std::array<std::uint8_t, kReadChunk> chunk{};
  for (;;) {
    const std::optional<std::size_t> count = file->Read(chunk);
    if (!count) return std::nullopt;
    if (*count == 0) return std::string(FirstLine(bytes));
    bytes.append(reinterpret_cast<const char*>(chunk.data()), *count);
    if (bytes.find('\n') != std::string::npos) return std::string(FirstLine(bytes));
  }
}

PasswordInput AskOnTerminal(bool confirm, Charset charset) {
  const std::optional<std::string> typed = ReadHiddenLine(TextOf(Text::PasswordLabel, charset));
  if (!typed) return {PasswordStatus::NoTerminal, {}};
  if (!confirm || typed->empty()) return {PasswordStatus::Typed, *typed};
  const std::optional<std::string> again = ReadHiddenLine(TextOf(Text::ConfirmLabel, charset));
  if (!again) return {PasswordStatus::NoTerminal, {}};
  if (*again != *typed) return {PasswordStatus::Mismatch, {}};
  return {PasswordStatus::Typed, *typed};
}

}  // namespace

std::string_view FirstLine(std::string_view bytes) {
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (line.size() < bytes.size() && line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

PasswordInput ReadPassword(Files& files, const std::optional<std::string>& passwordFile, bool confirm,
                           Charset charset) {
  if (!passwordFile) return AskOnTerminal(confirm, charset);
  const std::optional<std::string> line =
      *passwordFile == "-" ? ReadStandardInputLine() : ReadFirstLineOfFile(files, *passwordFile);
  if (!line) return {PasswordStatus::FileUnreadable, {}};
  return {PasswordStatus::Typed, std::string(FirstLine(*line))};
}

}  // namespace zorvanel
