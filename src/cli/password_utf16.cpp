/*
 * Turns a password file saved as UTF-16 with a byte order mark into UTF-8 text.
 * StartsWithUtf16Mark decides whether the UTF-16 path applies at all. FirstLineEnded looks for an
 * LF among the 16-bit units after the mark, not among raw bytes. Utf16FirstLineAsUtf8 then decodes
 * units up to that LF, joins surrogate pairs and turns down malformed input. The helpers share the
 * byte order taken from the mark's first byte.
 */
#include "cli/password_utf16.h"

#include <cstdint>

namespace zorvanel {
namespace {

// Only byte 0 is read, so bytes must be non-empty and already known to start with a mark; FE there
// means FE FF.
bool BigEndian(std::string_view bytes) { return static_cast<std::uint8_t>(bytes[0]) == 0xFE; }

std::uint16_t UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
  const auto first = static_cast<std::uint8_t>(bytes[at]);
  const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
  // Example: bytes 41 00 give 0x0041 read little-endian and 0x4100 read big-endian.
  return bigEndian ? static_cast<std::uint16_t>(first << 8 | second) : static_cast<std::uint16_t>(second << 8 | first);
}

void AppendUtf8(std::string& text, std::uint32_t code) {
  const auto put = [&](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    // Example: U+00E9 gives C3 A9: 0xE9 >> 6 is 3, so 0xC0 | 3 is C3; 0xE9 & 0x3F is 0x29, so 0x80
    // | 0x29 is A9.
    put(0xC0 | code >> 6);
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | code >> 12);
    put(0x80 | (code >> 6 & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | code >> 18);
    put(0x80 | (code >> 12 & 0x3F));
    put(0x80 | (code >> 6 & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

bool IsHigh(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool StartsWithUtf16Mark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool FirstLineEnded(std::string_view bytes) {
  if (!StartsWithUtf16Mark(bytes)) return bytes.find('\n') != std::string_view::npos;
  const bool bigEndian = BigEndian(bytes);
  for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
    if (UnitAt(bytes, at, bigEndian) == '\n') return true;
  }
  return false;
}

std::optional<std::string> Utf16FirstLineAsUtf8(std::string_view bytes) {
  const bool bigEndian = BigEndian(bytes);
  std::string text;
  std::size_t at = 2;
  for (; at + 1 < bytes.size(); at += 2) {
    const std::uint16_t unit = UnitAt(bytes, at, bigEndian);
    if (unit == '\n') break;
    if (IsLow(unit)) return std::nullopt;
    if (!IsHigh(unit)) {
      AppendUtf8(text, unit);
      continue;
    }
    // A high surrogate needs a whole second unit at at + 2 and at + 3; when the bytes stop short,
    // the text is cut off and refused.
    if (at + 3 >= bytes.size()) return std::nullopt;
    const std::uint16_t low = UnitAt(bytes, at + 2, bigEndian);
    if (!IsLow(low)) return std::nullopt;
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(text, 0x10000 + ((std::uint32_t{unit} - 0xD800) << 10) + (std::uint32_t{low} - 0xDC00));
    at += 2;
  }
  // An odd byte left over, with no LF before it, is no UTF-16.
  if (at + 1 == bytes.size()) return std::nullopt;
  // The condition holds only when the loop stopped at an LF, so a CR is dropped as half of CR LF
  // but kept when the bytes end without an LF.
  if (text.ends_with('\r') && at + 1 < bytes.size()) text.pop_back();
  return text;
}

}  // namespace zorvanel
