// Window texts: the captions of the window's own controls and the about box,
// in UTF-8. Messages, job captions and the remember button's captions come
// from the shared texts (jobs/texts.h).
#pragma once

#include <string_view>

namespace zorvanel::qt {

inline constexpr std::string_view kBrowseCaption = "选择";
inline constexpr std::string_view kEncryptCaption = "加密";
inline constexpr std::string_view kDecryptCaption = "解密";
inline constexpr std::string_view kOnTopCaption = "置顶";
inline constexpr std::string_view kAboutCaption = "关于";
inline constexpr std::string_view kPasswordLabel = "密码：";
inline constexpr std::string_view kShowPasswordCaption = "查看密码";
inline constexpr std::string_view kConfirmLabel = "确认：";
inline constexpr std::string_view kAllFilesFilter = "所有文件|*.*";
inline constexpr std::string_view kAboutTitle = "Zorvanel 最终版";

// The about box text, lines joined with CR LF, no line break at the end.
[[nodiscard]] std::string_view AboutText();

}  // namespace zorvanel::qt
