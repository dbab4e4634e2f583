/*
 * Converts table texts and control texts into the UTF-16 that the window's functions take.
 */
#include "app/win32/window_text.h"

#include "platform/windows/wide_text.h"

namespace zorvanel {

std::wstring WideText(Text text, Language language) { return WideFromUtf8(TextOf(text, language)); }

std::wstring WideWindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  // Only what was copied is kept, so a shorter copy is not padded with zeros, and a failed copy
  // gives empty text.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace zorvanel
