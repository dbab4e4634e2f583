// PasswordKeys: the bytes a password is tried with when an encrypted file is
// opened. First the bytes every build keys a typed password with now (code
// page 936); then, where an older build may have keyed the same typed text
// with other bytes, those: the Windows builds before Unicode took the
// system's ANSI code page, so é was E9 on an English Windows where it is
// A8 A6 in code page 936. The second spelling is tried only when the first
// meets the wrong password, and the password digest in the file is checked
// before any content is read, so a second try never lets a wrong password
// through and costs nothing on a right one.
//
// A file in the strong format is opened with the text's UTF-8 bytes instead
// (see WithStrongBytes).
//
// The keys are views: the caller keeps the bytes for as long as they are used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

class PasswordKeys {
 public:
  // One spelling only. Implicit, so a password's bytes serve where keys are asked.
  PasswordKeys(std::string_view bytes) : bytes_(bytes) {}
  PasswordKeys(const std::string& bytes) : bytes_(bytes) {}
  PasswordKeys(const char* bytes) : bytes_(bytes) {}
  // olderBytes is tried second, when it is there and differs from bytes.
  PasswordKeys(std::string_view bytes, const std::optional<std::string>& olderBytes) : bytes_(bytes) {
    if (olderBytes && *olderBytes != bytes) olderBytes_ = *olderBytes;
  }

  // The keys only look at the bytes: a temporary would be gone before they are used.
  PasswordKeys(std::string_view bytes, std::optional<std::string>&& olderBytes) = delete;

  [[nodiscard]] std::string_view bytes() const { return bytes_; }
  [[nodiscard]] std::optional<std::string_view> olderBytes() const { return olderBytes_; }

  // The strong format keys with the UTF-8 bytes of the text as typed, never
  // with the code page 936 bytes above. Without them (a password file's line
  // that is not UTF-8) a strong file is refused as PasswordNotUtf8.
  [[nodiscard]] PasswordKeys WithStrongBytes(std::string_view utf8) const {
    PasswordKeys keys = *this;
    keys.strongBytes_ = utf8;
    return keys;
  }
  [[nodiscard]] std::optional<std::string_view> strongBytes() const { return strongBytes_; }

 private:
  std::string_view bytes_;
  std::optional<std::string_view> olderBytes_;
  std::optional<std::string_view> strongBytes_;
};

}  // namespace zorvanel
