// How a path is shown escaped (zorvanel-cli's standard error, the windows'
// messages), with the Linux and the Windows conventions (this test runs on both
// systems, under Wine for Windows):
// nothing a terminal would act on gets through, ordinary paths read as typed,
// and the shown text always leads back to the one path it came from.
#include "engine/printable_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/path_conventions.h"

namespace zorvanel {
namespace {

constexpr PathConventions kLinuxPaths{'/'};

struct ShownCase {
  const char* name;
  std::string path;
  std::string shown;
};

TEST(PrintablePathTest, LinuxPathsShowControlsBidiAndStrayBytesEscaped) {
  const ShownCase cases[] = {
      {"ordinary", "docs/report.txt", "docs/report.txt"},
      {"Chinese", "资料/已加密_报告.txt", "资料/已加密_报告.txt"},
      {"four-byte character", "\xf0\x9f\x98\x80.txt", "\xf0\x9f\x98\x80.txt"},
      {"forged result line", "new\nline: 创建加密文件“fake”成功！", "new\\u{a}line: 创建加密文件“fake”成功！"},
      {"colour escape", "\x1b[31mred", "\\u{1b}[31mred"},
      {"zero byte, tab, carriage return", std::string("a\0\t\r", 4), "a\\u{0}\\u{9}\\u{d}"},
      {"DEL", "\x7f", "\\u{7f}"},
      {"C1 controls NEL and CSI", "\xc2\x85\xc2\x9b", "\\u{85}\\u{9b}"},
      {"first character after C1", "\xc2\xa0", "\xc2\xa0"},
      {"right-to-left override", "abc\xe2\x80\xaetxt.exe", "abc\\u{202e}txt.exe"},
      {"left-to-right embedding", "\xe2\x80\xaa", "\\u{202a}"},
      {"isolates", "\xe2\x81\xa6x\xe2\x81\xa9", "\\u{2066}x\\u{2069}"},
      {"characters beside the bidi ranges", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
       "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {"byte that is never UTF-8", "a\xff", "a\\xff"},
      {"lone continuation and raw C1 byte", "\x80\x9b", "\\x80\\x9b"},
      {"character cut short", "\xe4\xb8", "\\xe4\\xb8"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"code page 936 name on Linux", "\xd7\xca\xc1\xcf", "\\xd7\\xca\\xc1\\xcf"},
      {"backslash", "a\\b", "a\\\\b"},
      {"name spelled like an escape", "\\x1b", "\\\\x1b"},
      {"angle brackets", "<x1b>", "<x1b>"},
  };
  for (const ShownCase& row : cases) {
    EXPECT_EQ(PrintablePath(row.path, kLinuxPaths), row.shown) << row.name;
  }
}

TEST(PrintablePathTest, WindowsPathsKeepTheirBackslashesAndMarkEscapesWithAngles) {
  const ShownCase cases[] = {
      {"ordinary", "C:\\docs\\report.txt", "C:\\docs\\report.txt"},
      {"Chinese", "D:\\资料\\已加密_报告.txt", "D:\\资料\\已加密_报告.txt"},
      {"Korean and emoji", "D:\\한국어 파일\\😀 smile.txt", "D:\\한국어 파일\\😀 smile.txt"},
      {"forged result line", "new\nline: 创建加密文件“fake”成功！", "new<u{a}>line: 创建加密文件“fake”成功！"},
      {"colour escape", "C:\\\x1b[31mred", "C:\\<u{1b}>[31mred"},
      {"right-to-left override", "abc\xe2\x80\xaetxt.exe", "abc<u{202e}>txt.exe"},
      {"byte that is never UTF-8", "a\xff", "a<xff>"},
      {"lone surrogate a name may hold", "\xed\xa0\x80.txt", "<xed><xa0><x80>.txt"},
      {"code page 936 bytes", "\xd7\xca\xc1\xcf", "<xd7><xca><xc1><xcf>"},
      {"angle brackets", "a<x1b>", "a<<x1b>"},
  };
  for (const ShownCase& row : cases) {
    EXPECT_EQ(PrintablePath(row.path, kWindowsPaths), row.shown) << row.name;
  }
}

// The UTF-8 bytes of a code point; only the code points the escapes can name.
std::string Spelled(char32_t codePoint) {
  if (codePoint < 0x80) return std::string(1, static_cast<char>(codePoint));
  std::string utf8;
  if (codePoint < 0x800) {
    utf8 = {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
  } else {
    utf8 = {static_cast<char>(0xE0 | (codePoint >> 12)), static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
  }
  return utf8;
}

// Reads shown text back into the path, as a reader of the output would;
// nothing when the text holds a mark that starts no escape.
std::optional<std::string> ReadBack(std::string_view shown, const PathConventions& conventions) {
  const bool windows = conventions.separator == '\\';
  const char open = windows ? '<' : '\\';
  const std::string_view close = windows ? ">" : "";
  std::string path;
  while (!shown.empty()) {
    const char next = shown.front();
    shown.remove_prefix(1);
    if (next != open) {
      path += next;
      continue;
    }
    if (shown.starts_with(open)) {
      path += open;
      shown.remove_prefix(1);
      continue;
    }
    std::size_t end = 0;  // where the escape's body ends
    if (shown.starts_with('x') && shown.size() >= 3) {
      path += static_cast<char>(std::stoi(std::string(shown.substr(1, 2)), nullptr, 16));
      end = 3;
    } else if (shown.starts_with("u{") && shown.find('}') != std::string_view::npos) {
      end = shown.find('}') + 1;
      const auto codePoint = static_cast<char32_t>(std::stoul(std::string(shown.substr(2, end - 3)), nullptr, 16));
      path += Spelled(codePoint);
    } else {
      return std::nullopt;
    }
    if (!shown.substr(end).starts_with(close)) return std::nullopt;
    shown.remove_prefix(end + close.size());
  }
  return path;
}

void ExpectShownWithoutControlsAndReadBack(const std::string& path, const PathConventions& conventions) {
  const std::string shown = PrintablePath(path, conventions);
  for (const char byte : shown) {
    ASSERT_FALSE(static_cast<std::uint8_t>(byte) < 0x20 || byte == 0x7F) << ::testing::PrintToString(path);
  }
  ASSERT_EQ(ReadBack(shown, conventions), path) << ::testing::PrintToString(shown);
}

// Every path of one and two bytes, and on Linux every one of three bytes
// starting with E2 (where the bidi controls live): no control byte comes
// through, and reading the output back gives the path, so no two paths look
// alike.
TEST(PrintablePathTest, EveryShortPathShowsWithoutControlsAndReadsBackUnchanged) {
  for (const PathConventions* conventions : {&kLinuxPaths, &kWindowsPaths}) {
    SCOPED_TRACE(conventions->separator);
    for (const std::string_view prefix : {"", "\xe2"}) {
      for (unsigned first = 0; first < 256; ++first) {
        ASSERT_NO_FATAL_FAILURE(
            ExpectShownWithoutControlsAndReadBack(std::string(prefix) + static_cast<char>(first), *conventions));
        for (unsigned second = 0; second < 256; ++second) {
          const std::string path = std::string(prefix) + static_cast<char>(first) + static_cast<char>(second);
          ASSERT_NO_FATAL_FAILURE(ExpectShownWithoutControlsAndReadBack(path, *conventions));
        }
      }
    }
  }
}

}  // namespace
}  // namespace zorvanel
