// GivenPassword: a password as the user gave it (a window's box, a terminal,
// a password file) and the bytes each format keys it with. Both windows and
// zorvanel-cli make theirs here, so which bytes a password is, and which text
// is refused for what, is decided in one place:
//   - the compatible format keys with the text's code page 936 bytes (see
//     PasswordSpelling), tries an older build's spelling second, and takes a
//     remembered password's stored bytes as they were stored;
//   - a password file's line means the same bytes on every platform: a line
//     that is UTF-8 is converted to code page 936, any other already is code
//     page 936 bytes; a leading UTF-8 byte order mark is no part of it;
//   - the strong format keys with the UTF-8 text itself, never with the code
//     page 936 bytes, remembered or converted, so no text is refused for
//     lacking a code page 936 spelling there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/file_format.h"
#include "engine/password_keys.h"
#include "platform/password_spelling.h"
#include "texts/texts.h"

namespace zorvanel {

enum class PasswordSource {
  Typed,  // a window's box or a terminal: UTF-8, converted as typed
  File,   // a password file's line: its bytes mean the same everywhere
};

struct PasswordText {
  std::string text;
  PasswordSource source = PasswordSource::Typed;
  // The bytes a remembered password was stored with, while the box still
  // shows it: the compatible format keys with these as they are.
  std::optional<std::string> remembered = std::nullopt;
};

// What the password is for: encrypting into one format, or opening files of
// one format, or of either when that is not known yet (many files, a stream),
// where a text code page 936 cannot spell still opens strong files.
struct PasswordUse {
  bool encrypting = false;
  std::optional<FileFormat> format;
};

class GivenPassword {
 public:
  GivenPassword(std::string text, std::string compatibleBytes, std::optional<std::string> olderBytes, bool utf8)
      : text_(std::move(text)), compatible_(std::move(compatibleBytes)), older_(std::move(olderBytes)), utf8_(utf8) {}

  // The text as given, without a file's byte order mark: whose strength is weighed.
  [[nodiscard]] const std::string& text() const { return text_; }
  // The compatible format's bytes; the UTF-8 text for a strong-only use.
  [[nodiscard]] const std::string& compatibleBytes() const { return compatible_; }
  // The UTF-8 text the strong format keys with; nothing when the text is not UTF-8.
  [[nodiscard]] std::optional<std::string_view> strongBytes() const;
  // Every spelling, as opening a file tries them; views into this object.
  [[nodiscard]] PasswordKeys keys() const;

 private:
  std::string text_;
  std::string compatible_;
  std::optional<std::string> older_;
  bool utf8_ = false;
};

struct PasswordOutcome {
  std::optional<GivenPassword> password;
  Text refusal = Text::EnterPassword;  // when there is no password: the message that says why
};

// The password for a use, or the refusal: EnterPassword for an empty text,
// PasswordNotUtf8 when the strong format needs a text that is not UTF-8, and
// PasswordUnrepresentable when the compatible one needs a text code page 936
// cannot spell.
[[nodiscard]] PasswordOutcome MakePassword(const PasswordText& given, PasswordUse use,
                                           const PasswordSpelling& spelling = NativePasswordSpelling());

// The line without a leading UTF-8 byte order mark.
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view line);

// The code page 936 bytes a password file's line stands for; nothing when the
// line is UTF-8 holding a character code page 936 lacks.
[[nodiscard]] std::optional<std::string> PasswordFileBytes(std::string_view line);

}  // namespace zorvanel
