#include "texts/texts.h"

#include <array>
#include <optional>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr std::string_view kUtf8Texts[] = {
#define ZORVANEL_TEXT_WORDS(name, words) words,
    ZORVANEL_TEXTS(ZORVANEL_TEXT_WORDS)
#undef ZORVANEL_TEXT_WORDS
};
constexpr std::size_t kTextCount = std::size(kUtf8Texts);

// Made once per process from the UTF-8 table. Every text is plain Chinese that
// code page 936 holds (a test converts the whole table both ways); should the
// codec ever refuse one, the text stays empty rather than wrong.
const std::array<std::string, kTextCount>& Cp936Texts() {
  static const std::array<std::string, kTextCount> texts = [] {
    std::array<std::string, kTextCount> converted;
    for (std::size_t index = 0; index < kTextCount; ++index) {
      converted[index] = Utf8ToCp936(kUtf8Texts[index]).value_or(std::string());
    }
    return converted;
  }();
  return texts;
}

std::string SuccessMessage(Text head, std::string_view path, Charset charset) {
  std::string message(TextOf(head, charset));
  message += path;
  message += TextOf(Text::SuccessTail, charset);
  return message;
}

}  // namespace

std::string_view TextOf(Text text, Charset charset) {
  const auto index = static_cast<std::size_t>(text);
  return charset == Charset::Utf8 ? kUtf8Texts[index] : std::string_view(Cp936Texts()[index]);
}

std::string EncryptedSuccessMessage(std::string_view path, Charset charset) {
  return SuccessMessage(Text::EncryptedSuccessHead, path, charset);
}

std::string DecryptedSuccessMessage(std::string_view path, Charset charset) {
  return SuccessMessage(Text::DecryptedSuccessHead, path, charset);
}

std::string SummaryMessage(std::size_t done, std::size_t failed, Charset charset) {
  std::string message(TextOf(Text::SummaryDone, charset));
  message += std::to_string(done);
  message += TextOf(Text::SummaryFailed, charset);
  message += std::to_string(failed);
  message += TextOf(Text::SummaryTail, charset);
  return message;
}

}  // namespace zorvanel
