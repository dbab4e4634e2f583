// Fuzz target: PasswordCipher::decrypt on any text under any key never fails,
// never returns a zero byte and never more bytes than the text has digit
// pairs; encrypt produces its fixed format and decrypt undoes it.
// Input: one byte k, then the key (k bytes), then the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "password/password_cipher.h"

namespace {

bool IsCipherText(const std::string& text) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char c = text[index];
    if (index % 3 == 2) {
      if (c != ',') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorvanel::fuzzing::FuzzInput input(data, size);
  const std::string key = input.TakeText(input.TakeByte());
  const auto rest = input.TakeRest();
  const std::string text(rest.begin(), rest.end());

  const std::string deciphered = zorvanel::PasswordCipher::decrypt(text, key);
  std::size_t digits = 0;
  for (const char c : text) digits += c != ',' ? 1 : 0;
  FUZZ_CHECK(deciphered.size() <= (digits + 1) / 2);
  FUZZ_CHECK(deciphered.find('\0') == std::string::npos);

  const std::string plain = text.substr(0, text.find('\0'));
  const std::string enciphered = zorvanel::PasswordCipher::encrypt(plain, key);
  FUZZ_CHECK(enciphered.size() == 3 * plain.size());
  FUZZ_CHECK(IsCipherText(enciphered));
  FUZZ_CHECK(zorvanel::PasswordCipher::decrypt(enciphered, key) == plain);
  return 0;
}
