/*
 * Writes an MD5 digest as lowercase hexadecimal text, two characters per byte.
 */
#include "container/digest_text.h"

namespace zorvanel {
namespace {

constexpr char kLowerHexDigits[] = "0123456789abcdef";

}  // namespace

std::string DigestTextOf(const Md5Digest& digest) {
  std::string text;
  text.reserve(kDigestTextLength);
  for (const std::uint8_t byte : digest) {
    // Example: byte 0x3A gives '3' from the high nibble, then 'a' from the low one.
    text.push_back(kLowerHexDigits[byte >> 4]);
    text.push_back(kLowerHexDigits[byte & 0x0F]);
  }
  return text;
}

std::string DigestText(std::span<const std::uint8_t> bytes) { return DigestTextOf(Md5Of(bytes)); }

std::string DigestText(std::string_view text) {
  // The characters are hashed as their raw bytes, with no change of encoding.
  return DigestText(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                  text.size()));
}

}  // namespace zorvanel
