#include "engine/given_password.h"

#include "engine/path_characters.h"
#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The compatible format's bytes of a text, as its source spells it. A file's
// line is handed over whole: PasswordFileBytes takes off its byte order mark.
std::optional<std::string> CompatibleBytes(const PasswordText& given, const PasswordSpelling& spelling) {
  if (given.remembered) return given.remembered;
  if (given.source == PasswordSource::File) return PasswordFileBytes(given.text);
  return spelling.current(given.text);
}

// An older build's bytes for the same text, where they may differ. A line
// that is not UTF-8 is taken as it is, and has no other spelling.
std::optional<std::string> OlderBytes(std::string_view text, bool utf8, const PasswordSpelling& spelling) {
  if (!utf8 || spelling.older == nullptr) return std::nullopt;
  return spelling.older(text);
}

PasswordOutcome Refused(Text why) { return {std::nullopt, why}; }

}  // namespace

std::optional<std::string_view> GivenPassword::strongBytes() const {
  if (!utf8_) return std::nullopt;
  return text_;
}

PasswordKeys GivenPassword::keys() const {
  const PasswordKeys keys(compatible_, older_);
  return utf8_ ? keys.WithStrongBytes(text_) : keys;
}

PasswordOutcome MakePassword(const PasswordText& given, PasswordUse use, const PasswordSpelling& spelling) {
  const std::string_view text =
      given.source == PasswordSource::File ? WithoutByteOrderMark(given.text) : std::string_view(given.text);
  const bool utf8 = IsValidUtf8(text);
  if (use.format == FileFormat::Strong) {
    if (!utf8) return Refused(Text::PasswordNotUtf8);
    if (text.empty()) return Refused(Text::EnterPassword);
    return {GivenPassword(std::string(text), std::string(text), std::nullopt, true)};
  }
  std::optional<std::string> bytes = CompatibleBytes(given, spelling);
  // Files of either format: a text code page 936 cannot spell still opens strong ones.
  if (!bytes && utf8 && !use.encrypting && !use.format) bytes = std::string(text);
  if (!bytes) return Refused(Text::PasswordUnrepresentable);
  if (bytes->empty()) return Refused(Text::EnterPassword);
  return {GivenPassword(std::string(text), std::move(*bytes), OlderBytes(text, utf8, spelling), utf8)};
}

std::string_view WithoutByteOrderMark(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  return line;
}

std::optional<std::string> PasswordFileBytes(std::string_view line) {
  line = WithoutByteOrderMark(line);
  if (IsValidUtf8(line)) return Utf8ToCp936(line);
  return std::string(line);
}

}  // namespace zorvanel
