/*
 * Reads a password file's first line. Its first bytes tell plain bytes from UTF-16 with a byte
 * order mark. FirstLineEnd finds where that line stops in either form, and Utf16FirstLine reads
 * such a line unit by unit, joins surrogate pairs and writes UTF-8.
 */
#include "cli/password_file_text.h"

#include <cstdint>


namespace zorvanel {
namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr std::size_t kUnitSize = 2;

// The UTF-16 unit at offset (which holds two bytes) in the file's byte order.
std::uint16_t UnitAt(std::string_view bytes, std::size_t offset, PasswordFileForm form) {
  // Little-endian bytes 41 00 and big-endian bytes 00 41 both give the unit 0x0041.
  const auto first = static_cast<std::uint8_t>(bytes[offset]);
  const auto second = static_cast<std::uint8_t>(bytes[offset + 1]);
  return form == PasswordFileForm::Utf16LittleEndian ? static_cast<std::uint16_t>(first | (second << 8U))
                                                     : static_cast<std::uint16_t>((first << 8U) | second);
}

void AppendUtf8(std::string& text, std::uint32_t character) {
  const auto put = [&text](std::uint32_t byte) { text += static_cast<char>(byte); };
  // Shortest UTF-8 form by size: U+00E9 becomes C3 A9, since 0xC0 | (0xE9 >> 6) is 0xC3 and 0x80 |
  // (0xE9 & 0x3F) is 0xA9.
  if (character < 0x80U) {
    put(character);
  } else if (character < 0x800U) {
    put(0xC0U | (character >> 6U));
    put(0x80U | (character & 0x3FU));
  } else if (character < 0x10000U) {
    put(0xE0U | (character >> 12U));
    put(0x80U | ((character >> 6U) & 0x3FU));
    put(0x80U | (character & 0x3FU));
  } else {
    put(0xF0U | (character >> 18U));
    put(0x80U | ((character >> 12U) & 0x3FU));
    put(0x80U | ((character >> 6U) & 0x3FU));
    put(0x80U | (character & 0x3FU));
  }
}

bool IsHighSurrogate(std::uint16_t unit) { return unit >= 0xD800U && unit <= 0xDBFFU; }
bool IsLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00U && unit <= 0xDFFFU; }

}  // namespace

PasswordFileForm FormOfPasswordFile(std::string_view bytes) {
  if (bytes.starts_with(kLittleEndianMark)) return PasswordFileForm::Utf16LittleEndian;
  if (bytes.starts_with(kBigEndianMark)) return PasswordFileForm::Utf16BigEndian;
  return PasswordFileForm::Bytes;
}

std::optional<std::size_t> FirstLineEnd(std::string_view bytes) {
  const PasswordFileForm form = FormOfPasswordFile(bytes);
  if (form == PasswordFileForm::Bytes) {
    const std::size_t lineFeed = bytes.find('\n');
    if (lineFeed == std::string_view::npos) return std::nullopt;
    return lineFeed + 1;
  }
  // The scan starts after the mark, one whole unit at a time, so in FF FE 61 00 0A 00 the unit at
  // offset 4 ends the line and 6 is returned.
  for (std::size_t offset = kUnitSize; offset + kUnitSize <= bytes.size(); offset += kUnitSize) {
    if (UnitAt(bytes, offset, form) == '\n') return offset + kUnitSize;
  }
  return std::nullopt;
}

std::optional<std::string> Utf16FirstLine(std::string_view bytes) {
  const PasswordFileForm form = FormOfPasswordFile(bytes);
  const std::optional<std::size_t> lineEnd = FirstLineEnd(bytes);
  // The mark takes one unit, so the units start at even offsets.
  std::size_t end = lineEnd ? *lineEnd - kUnitSize : bytes.size() - bytes.size() % kUnitSize;
  // A CR unit is dropped only when it lies after the mark: FF FE 61 00 0D 00 0A 00 gives end 6,
  // then 4, and the line "a".
  if (lineEnd && end >= kUnitSize * 2 && UnitAt(bytes, end - kUnitSize, form) == '\r') end -= kUnitSize;
  std::string text;
  for (std::size_t offset = kUnitSize; offset + kUnitSize <= end; offset += kUnitSize) {
    const std::uint16_t unit = UnitAt(bytes, offset, form);
    // A low surrogate met first, or a high one not followed by a low one inside the line, makes
    // the whole line unusable.
    if (IsLowSurrogate(unit)) return std::nullopt;
    if (!IsHighSurrogate(unit)) {
      AppendUtf8(text, unit);
      continue;
    }
    offset += kUnitSize;
    if (offset + kUnitSize > end) return std::nullopt;
    const std::uint16_t low = UnitAt(bytes, offset, form);
    if (!IsLowSurrogate(low)) return std::nullopt;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600, written as four bytes.
    AppendUtf8(text, 0x10000U + ((static_cast<std::uint32_t>(unit) - 0xD800U) << 10U) + (low - 0xDC00U));
  }
  return text;
}

}  // namespace zorvanel
