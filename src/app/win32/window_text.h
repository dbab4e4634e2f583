// Window text: where the window's UTF-16 meets the texts of the program. The
// jobs and the text table hold UTF-8 (WTF-8 for names with lone surrogates);
// the system's windows, boxes and dialogs take and give UTF-16 only. A job's
// text (path, password, message) goes across with WideFromUtf8 and
// Utf8FromWide (platform/windows/wide_text.h), as every other text does.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "texts/texts.h"

namespace zorvanel {

// A text of the table in the given language.
[[nodiscard]] std::wstring WideText(Text text, Language language);

// The whole text of a window or control, as UTF-16 units.
[[nodiscard]] std::wstring WideWindowText(HWND window);

}  // namespace zorvanel
