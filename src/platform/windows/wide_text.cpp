// Written by hand rather than with MultiByteToWideChar: the system converter
// refuses lone surrogates or replaces them, and names must survive exactly.
#include "platform/windows/wide_text.h"

#include <cstdint>
#include <optional>

namespace zorvanel {
namespace {

// U+FFFD, the Unicode replacement character.
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Picks 1 to 4 bytes by the size of the value; U+00E9 becomes C3 A9. A surrogate value falls in
// the three-byte branch, which is what gives WTF-8.
void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

// A value above 0xFFFF becomes a pair: U+1F600 minus 0x10000 is 0xF600, giving D83D and DE00. A
// lone surrogate from DecodeOne stays one unit.
void AppendWide(std::wstring& out, char32_t point) {
  if (point < 0x10000) {
    out.push_back(static_cast<wchar_t>(point));
    return;
  }
  point -= 0x10000;
  out.push_back(static_cast<wchar_t>(0xD800 + (point >> 10)));
  out.push_back(static_cast<wchar_t>(0xDC00 + (point & 0x3FF)));
}

// One code point (or lone surrogate) starting at `at`; advances `at`.
// Nothing when the bytes there are not a shortest-form sequence.
std::optional<char32_t> DecodeOne(std::string_view bytes, std::size_t& at) {
  // Callers keep at below bytes.size(), so this read stays inside the text.
  const auto lead = static_cast<unsigned char>(bytes[at]);
  int length = 0;
  char32_t point = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off at the end of the text fails rather than reading past it.
  if (bytes.size() - at < static_cast<std::size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[at + i]);
    // Each continuation byte must have the form 10xxxxxx.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  // The smallest value each length may carry: E0 80 80 decodes to 0, below 0x800, so it is
  // refused.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // F4 90 80 80 would be 0x110000, past the last code point.
  if (point < shortest[length] || point > 0x10FFFF) return std::nullopt;
  // at moves only on success, which lets the caller step over a single bad byte.
  at += static_cast<std::size_t>(length);
  return point;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view wide) {
  std::string out;
  // Three bytes per unit is an upper bound: a pair is 2 units and 4 bytes.
  out.reserve(wide.size() * 3);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Goes through uint16_t so the unit is always read as 0 to 0xFFFF.
    const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(wide[i]));
    if (IsHighSurrogate(unit) && i + 1 < wide.size()) {
      const auto next = static_cast<char32_t>(static_cast<std::uint16_t>(wide[i + 1]));
      if (IsLowSurrogate(next)) {
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit);  // lone surrogates too: WTF-8
  }
  return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
  std::wstring out;
  // UTF-8 never has fewer bytes than the UTF-16 units it yields.
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> point = DecodeOne(utf8, at);
    if (!point) {
      out.push_back(static_cast<wchar_t>(kReplacement));
      // Only the first bad byte is replaced; "\xFF" followed by "a" gives FFFD then "a".
      ++at;
      continue;
    }
    AppendWide(out, *point);
  }
  return out;
}

bool IsWideConvertible(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Stops at the first byte that begins no valid sequence; lone surrogates pass.
    if (!DecodeOne(utf8, at)) return false;
  }
  return true;
}

bool IsStrictUtf8(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> point = DecodeOne(utf8, at);
    // Same walk as IsWideConvertible, but a decoded surrogate also fails.
    if (!point || IsHighSurrogate(*point) || IsLowSurrogate(*point)) return false;
  }
  return true;
}

}  // namespace zorvanel
