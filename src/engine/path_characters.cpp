#include "engine/path_characters.h"

#include <cstdint>
#include <string>

namespace zorvanel {
namespace {

std::uint8_t ByteAt(std::string_view text, std::size_t at) { return static_cast<std::uint8_t>(text[at]); }

// What a UTF-8 lead byte promises: the sequence length, the value bits it
// carries, and the range allowed for the byte right after it. The narrow
// ranges after E0, ED, F0 and F4 rule out overlong forms, surrogates and
// values past U+10FFFF; every later byte is a plain 80..BF continuation.
struct Utf8Lead {
  std::size_t length;
  char32_t bits;
  std::uint8_t secondLowest;
  std::uint8_t secondHighest;
};

std::optional<Utf8Lead> Utf8LeadOf(std::uint8_t lead) {
  const auto second = [](bool narrow, std::uint8_t bound, std::uint8_t usual) { return narrow ? bound : usual; };
  if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{2, lead & 0x1Fu, 0x80, 0xBF};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return Utf8Lead{3, lead & 0x0Fu, second(lead == 0xE0, 0xA0, 0x80), second(lead == 0xED, 0x9F, 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return Utf8Lead{4, lead & 0x07u, second(lead == 0xF0, 0x90, 0x80), second(lead == 0xF4, 0x8F, 0xBF)};
  }
  return std::nullopt;  // a continuation byte, the overlong leads C0 and C1, or F5..FF
}

PathCharacter Utf8Character(std::string_view text) {
  const std::uint8_t first = ByteAt(text, 0);
  if (first < 0x80) return {1, first};
  const std::optional<Utf8Lead> lead = Utf8LeadOf(first);
  if (!lead || text.size() < lead->length) return {};
  char32_t value = lead->bits;
  for (std::size_t at = 1; at < lead->length; ++at) {
    const std::uint8_t byte = ByteAt(text, at);
    const std::uint8_t lowest = at == 1 ? lead->secondLowest : 0x80;
    const std::uint8_t highest = at == 1 ? lead->secondHighest : 0xBF;
    if (byte < lowest || byte > highest) return {};
    value = value << 6 | (byte & 0x3Fu);
  }
  return {lead->length, value};
}

}  // namespace

PathCharacter FirstCharacter(std::string_view text) { return Utf8Character(text); }

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const PathCharacter character = Utf8Character(text);
    if (!character.codePoint) return false;
    text.remove_prefix(character.length);
  }
  return true;
}

}  // namespace zorvanel
