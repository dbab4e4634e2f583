// PasswordCipher: the keyed text cipher of the remembered password. Text in,
// upper-case hex pairs each followed by "," out; decrypt never fails.
// Built like RC4 but with 1-based running indices (see password_cipher.cpp).
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

class PasswordCipher {
 public:
  [[nodiscard]] static std::string encrypt(std::string_view text, std::string_view key);
  // Commas ignored, hex case ignored, non-hex digits count as -2, an odd last
  // digit stands alone, the result ends before the first zero byte.
  [[nodiscard]] static std::string decrypt(std::string_view text, std::string_view key);
};

}  // namespace zorvanel
