#include "app/win32/window_text.h"

#include "platform/path_conventions.h"
#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

constexpr UINT kCodePage936 = 936;

std::wstring WideFromCp936(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kCodePage936, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage936, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Cp936FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(kCodePage936, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage936, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace

std::wstring WideFromJobText(std::string_view text) {
  return NativeConventions().charset == Charset::Utf8 ? WideFromUtf8(text) : WideFromCp936(text);
}

std::string JobTextFromWide(std::wstring_view wide) {
  return NativeConventions().charset == Charset::Utf8 ? Utf8FromWide(wide) : Cp936FromWide(wide);
}

std::wstring WideText(Text text, Language language) { return WideFromUtf8(TextOf(text, Charset::Utf8, language)); }

std::wstring WideWindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace zorvanel
