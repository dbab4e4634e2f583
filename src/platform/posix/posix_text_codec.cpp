// Text codec on POSIX: iconv, strict. No //TRANSLIT or //IGNORE: a character
// that cannot be converted makes the whole conversion fail, because a
// password with a "?" in place of a character would key a different cipher.
#include <iconv.h>

#include <cerrno>

#include "platform/text_codec.h"

namespace zorvanel {
namespace {

constexpr const char* kCp936Names[] = {"CP936", "GBK"};

class ScopedConverter {
 public:
  ScopedConverter(const char* to, const char* from) : converter_(::iconv_open(to, from)) {}
  ~ScopedConverter() {
    if (valid()) ::iconv_close(converter_);
  }
  ScopedConverter(const ScopedConverter&) = delete;
  ScopedConverter& operator=(const ScopedConverter&) = delete;

  [[nodiscard]] bool valid() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
  [[nodiscard]] iconv_t get() const { return converter_; }

 private:
  iconv_t converter_;
};

// Runs the whole input through the converter, growing the output as needed;
// nothing on an invalid or unconvertible sequence.
std::optional<std::string> ConvertAll(iconv_t converter, std::string_view input) {
  std::string output(input.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t produced = 0;
  bool flushed = false;
  while (!flushed) {
    char* out = output.data() + produced;
    std::size_t outLeft = output.size() - produced;
    // Once the input is consumed, a call without input flushes any shift state.
    const bool flushing = inLeft == 0;
    const std::size_t result = flushing ? ::iconv(converter, nullptr, nullptr, &out, &outLeft)
                                        : ::iconv(converter, &in, &inLeft, &out, &outLeft);
    produced = static_cast<std::size_t>(out - output.data());
    if (result == static_cast<std::size_t>(-1)) {
      if (errno != E2BIG) return std::nullopt;
      output.resize(output.size() * 2);
      continue;
    }
    flushed = flushing;
  }
  output.resize(produced);
  return output;
}

std::optional<std::string> Convert(bool toCp936, std::string_view input) {
  for (const char* cp936 : kCp936Names) {
    ScopedConverter converter(toCp936 ? cp936 : "UTF-8", toCp936 ? "UTF-8" : cp936);
    if (converter.valid()) return ConvertAll(converter.get(), input);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8) { return Convert(true, utf8); }

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) { return Convert(false, cp936); }

// The Linux builds always keyed with code page 936: no older spelling.
std::optional<std::string> Utf8ToAnsiCodePage(std::string_view) { return std::nullopt; }

std::optional<std::string> AnsiCodePageToUtf8(std::string_view) { return std::nullopt; }

}  // namespace zorvanel
