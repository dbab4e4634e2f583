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

  [[nodiscard]] std::string_view bytes() const { return bytes_; }
  [[nodiscard]] std::optional<std::string_view> olderBytes() const { return olderBytes_; }

 private:
  std::string_view bytes_;
  std::optional<std::string_view> olderBytes_;
};

}  // namespace zorvanel
