#include "path_text.h"

#include <cstdint>

namespace zorvanel::qt {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

constexpr bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of bytes (not empty),
// 0 when it does not start with one. Overlong forms, encoded surrogates and
// code points past U+10FFFF are not valid.
std::size_t SequenceLength(std::string_view bytes) {
  const auto at = [&bytes](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;   // the range of the second byte
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t index = 2; index < length; ++index) {
    if (!IsContinuation(at(index))) return 0;
  }
  return length;
}

// A unit that stands for a byte: an escape not preceded by a high surrogate
// (with one it would be half of a character beyond U+FFFF).
bool IsEscapeAt(const QString& text, qsizetype index) {
  const char16_t unit = text[index].unicode();
  if (unit < kFirstEscape || unit > kLastEscape) return false;
  return index == 0 || !text[index - 1].isHighSurrogate();
}

}  // namespace

QString PathTextFromBytes(std::string_view bytes) {
  QString text;
  std::size_t validFrom = 0;
  std::size_t position = 0;
  const auto appendValid = [&] {
    text += QString::fromUtf8(bytes.data() + validFrom, static_cast<qsizetype>(position - validFrom));
  };
  while (position < bytes.size()) {
    const std::size_t length = SequenceLength(bytes.substr(position));
    if (length > 0) {
      position += length;
      continue;
    }
    appendValid();
    text += QChar(static_cast<char16_t>(kFirstEscape - 0x80 + static_cast<std::uint8_t>(bytes[position])));
    validFrom = ++position;
  }
  appendValid();
  return text;
}

std::string PathBytesFromText(const QString& text) {
  std::string bytes;
  qsizetype textFrom = 0;
  for (qsizetype index = 0; index < text.size(); ++index) {
    if (!IsEscapeAt(text, index)) continue;
    bytes += QStringView(text).sliced(textFrom, index - textFrom).toUtf8().toStdString();
    bytes += static_cast<char>(text[index].unicode() - (kFirstEscape - 0x80));
    textFrom = index + 1;
  }
  bytes += QStringView(text).sliced(textFrom).toUtf8().toStdString();
  return bytes;
}

}  // namespace zorvanel::qt
