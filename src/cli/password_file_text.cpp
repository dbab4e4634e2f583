#include "cli/password_file_text.h"

#include <cstdint>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0U) == 0x80U; }

// The length of the sequence a lead byte starts and the range its second byte
// must lie in (which rules out overlong forms, surrogates and values past
// U+10FFFF); 0 for a byte that cannot start a sequence.
struct LeadRule {
  std::size_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

LeadRule RuleFor(std::uint8_t lead) {
  if (lead < 0x80U) return {1, 0, 0};
  if (lead >= 0xC2U && lead <= 0xDFU) return {2, 0x80U, 0xBFU};
  if (lead == 0xE0U) return {3, 0xA0U, 0xBFU};
  if (lead == 0xEDU) return {3, 0x80U, 0x9FU};
  if (lead >= 0xE1U && lead <= 0xEFU) return {3, 0x80U, 0xBFU};
  if (lead == 0xF0U) return {4, 0x90U, 0xBFU};
  if (lead >= 0xF1U && lead <= 0xF3U) return {4, 0x80U, 0xBFU};
  if (lead == 0xF4U) return {4, 0x80U, 0x8FU};
  return {0, 0, 0};
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const LeadRule rule = RuleFor(static_cast<std::uint8_t>(bytes[at]));
    if (rule.length == 0 || bytes.size() - at < rule.length) return false;
    if (rule.length > 1) {
      const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
      if (second < rule.secondLow || second > rule.secondHigh) return false;
      for (std::size_t next = 2; next < rule.length; ++next) {
        if (!IsContinuation(static_cast<std::uint8_t>(bytes[at + next]))) return false;
      }
    }
    at += rule.length;
  }
  return true;
}

std::string_view WithoutByteOrderMark(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  return line;
}

std::optional<std::string> PasswordFileBytes(std::string_view line) {
  line = WithoutByteOrderMark(line);
  if (IsValidUtf8(line)) return Utf8ToCp936(line);
  return std::string(line);
}

}  // namespace zorvanel
