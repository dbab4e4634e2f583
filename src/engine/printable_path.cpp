/*
 * Turns a path into text that is safe to print by walking it one character at a time with
 * FirstCharacter and appending each character either as it stands or as an escape. The escape
 * marks are chosen once per call from the path's separator, so the whole path shares one escape
 * style. A character a terminal acts on becomes a code point escape, and a byte that begins no
 * character becomes a byte escape.
 */
#include "engine/printable_path.h"

#include <cstdint>
#include <optional>

#include "engine/path_characters.h"

namespace zorvanel {
namespace {

// open starts every escape and is doubled where the name holds it; close ends an escape and is
// empty for the backslash style.
struct EscapeMarks {
  char open;
  std::string_view close;
};

constexpr EscapeMarks kBackslashMarks{'\\', ""};
constexpr EscapeMarks kAngleMarks{'<', ">"};

EscapeMarks MarksFor(const PathConventions& conventions) {
  return conventions.separator == '\\' ? kAngleMarks : kBackslashMarks;
}

// Characters a terminal acts on, or that reorder the text after them.
bool ActsOnTerminal(char32_t codePoint) {
  return codePoint <= 0x1F || (codePoint >= 0x7F && codePoint <= 0x9F) ||
         (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void AppendHex(std::string& shown, std::uint32_t value, int minimumDigits) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string digits;
  // The do-while writes at least one digit even for zero and pads with leading zeros up to
  // minimumDigits: 0x0a with a minimum of 2 gives "0a", and with a minimum of 1 gives "a".
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0 || static_cast<int>(digits.size()) < minimumDigits);
  shown += digits;
}

void AppendByteEscape(std::string& shown, char byte, EscapeMarks marks) {
  shown += marks.open;
  shown += 'x';
  AppendHex(shown, static_cast<std::uint8_t>(byte), 2);
  shown += marks.close;
}

void AppendCharacterEscape(std::string& shown, char32_t codePoint, EscapeMarks marks) {
  shown += marks.open;
  shown += "u{";
  AppendHex(shown, codePoint, 1);
  shown += '}';
  shown += marks.close;
}

// One character, or one byte that begins none, as it is shown.
void AppendShown(std::string& shown, std::string_view bytes, std::optional<char32_t> codePoint, EscapeMarks marks) {
  // With no code point, only the first byte of the slice is written, as xNN.
  if (!codePoint) return AppendByteEscape(shown, bytes.front(), marks);
  if (ActsOnTerminal(*codePoint)) return AppendCharacterEscape(shown, *codePoint, marks);
  // Doubling the mark keeps a literal mark apart from an escape: with "/" as the separator, a
  // backslash in a name shows as "\\".
  if (*codePoint == static_cast<char32_t>(marks.open)) shown += marks.open;
  shown += bytes;
}

}  // namespace

std::string PrintablePath(std::string_view path, const PathConventions& conventions) {
  const EscapeMarks marks = MarksFor(conventions);
  std::string shown;
  shown.reserve(path.size());
  // Each step removes character.length bytes, so the loop ends only if that length is at least
  // one.
  while (!path.empty()) {
    const PathCharacter character = FirstCharacter(path);
    AppendShown(shown, path.substr(0, character.length), character.codePoint, marks);
    path.remove_prefix(character.length);
  }
  return shown;
}

}  // namespace zorvanel
