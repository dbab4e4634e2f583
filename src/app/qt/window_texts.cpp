/*
 * Holds the about box text as one compile-time string view, its lines ended with CR LF.
 */
#include "window_texts.h"

namespace zorvanel::qt {

std::string_view AboutText() {
  // Static storage, so the view returned here stays valid for the whole run of the program.
  static constexpr std::string_view kText =
      "简介：\r\n\r\n"
      "本软件可对任何文件进行加密和解密，具有操作方便，加密迅速等特点。\r\n"
      "测试加密191M的电影只要20秒。软件支持拖放文件，可快速选择要加密的文件。\r\n"
      "文件加密后，必须用本软件解密才可正常使用。\r\n"
      "本软件适合少量及小量文件的加密，批量及大量文件建议使用隐藏类加密工具。\r\n\r\n"
      "用法：\r\n\r\n"
      "可直接拖拽文件到窗口上，\r\n"
      "也可以拖拽文件到软件的图标上启动软件，\r\n"
      "软件会自动获取文件的路径。\r\n\r\n"
      "联系方式：\r\n\r\n"
      "Mail:zorvanel@example.org\r\n"
      "Home:https://www.example.org/zorvanel\r\n"
      "From:https://downloads.example.org/zorvanel";
  return kText;
}

}  // namespace zorvanel::qt
