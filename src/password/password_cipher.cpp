#include "password/password_cipher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zorvanel {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The byte cipher under the password text. It is shaped like RC4, but both
// running indices are kept as 1-based positions and those 1-based values feed
// the next sums. Stored values depend on exactly this arithmetic, so it is
// spelled out as it is and must not be "fixed" into real RC4.
class KeyedStream {
 public:
  explicit KeyedStream(std::string_view key) {
    std::array<std::uint8_t, 256> keyTable{};
    if (!key.empty()) {
      for (std::size_t n = 0; n < keyTable.size(); ++n) {
        keyTable[n] = static_cast<std::uint8_t>(key[n % key.size()]);
      }
    }
    for (std::size_t n = 0; n < state_.size(); ++n) state_[n] = static_cast<std::uint8_t>(n);
    unsigned j = 0;  // 1-based after the first step
    for (std::size_t n = 0; n < state_.size(); ++n) {
      j = ((j + state_[n] + keyTable[n]) % 256) + 1;
      std::swap(state_[n], state_[j - 1]);
    }
  }

  std::uint8_t Next() {
    i_ = ((i_ + 1) % 256) + 1;
    j_ = ((j_ + state_[i_ - 1]) % 256) + 1;
    std::swap(state_[i_ - 1], state_[j_ - 1]);
    return state_[(state_[i_ - 1] + state_[j_ - 1]) % 256];
  }

 private:
  std::array<std::uint8_t, 256> state_{};
  unsigned i_ = 0;
  unsigned j_ = 0;
};

// A character's worth as a hex digit; anything else counts as -2.
int DigitValue(char character) {
  const char upper = (character >= 'a' && character <= 'f') ? static_cast<char>(character - 'a' + 'A') : character;
  const std::size_t found = kHexDigits.find(upper);
  return found == std::string_view::npos ? -2 : static_cast<int>(found);
}

std::string WithoutCommas(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (char character : text) {
    if (character != ',') digits.push_back(character);
  }
  return digits;
}

}  // namespace

std::string PasswordCipher::encrypt(std::string_view text, std::string_view key) {
  KeyedStream stream(key);
  std::string cipherText;
  cipherText.reserve(text.size() * 3);
  for (char character : text) {
    const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(character) ^ stream.Next());
    cipherText.push_back(kHexDigits[byte >> 4]);
    cipherText.push_back(kHexDigits[byte & 0x0F]);
    cipherText.push_back(',');
  }
  return cipherText;
}

std::string PasswordCipher::decrypt(std::string_view text, std::string_view key) {
  const std::string digits = WithoutCommas(text);
  KeyedStream stream(key);
  std::string plain;
  for (std::size_t at = 0; at < digits.size(); at += 2) {
    const bool pair = at + 1 < digits.size();
    const int worth = pair ? 16 * DigitValue(digits[at]) + DigitValue(digits[at + 1]) : DigitValue(digits[at]);
    const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(worth) ^ stream.Next());
    if (byte == 0) break;  // a text ends at its first zero byte
    plain.push_back(static_cast<char>(byte));
  }
  return plain;
}

}  // namespace zorvanel
