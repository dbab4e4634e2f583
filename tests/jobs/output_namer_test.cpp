/*
 * Table-driven tests check how a path splits into extension, folder and file name under Windows
 * and POSIX separator rules, and which name is suggested for the save dialog when encrypting or
 * decrypting. Each table row goes through ExpectNaming. It first checks the path helpers and
 * SuggestedName with both prefixes, then checks that prepareSaveDialog fills a FileDialogSettings
 * from the same path. Two standalone tests then pin down how the filter is built from the
 * extension argument.
 */
#include "jobs/output_namer.h"
#include "engine/path_names.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/path_conventions.h"

namespace zorvanel {
namespace {

// Only '/' separates here. The Windows conventions used below come from the included header.
constexpr PathConventions kPosixPaths{'/'};

// One row holds a path and every result expected from it. The two suggestion fields expect the
// file name with any existing prefix replaced by the job's own.
struct NamingCase {
  const char* name;
  const char* path;
  const char* extension;
  const char* folder;
  const char* fileName;
  const char* encryptSuggests;
  const char* decryptSuggests;
};

// The prefixes are macros rather than constants so that adjacent string literals such as ENC
// "report.txt" join at compile time. They are undefined after each table to keep them local to it.
#define ENC "已加密_"
#define DEC "已解密_"

// Under these rules only a backslash separates. The folder is everything before the last one, so
// "C:\\a.txt" gives "C:" and "\\a.txt" gives an empty folder. The extension starts at the last dot
// of the file name only, so "archive.tar.gz" gives ".gz" and "C:\\my.docs\\README" gives none.
const NamingCase kWindowsCases[] = {
    {"Plain", "C:\\docs\\report.txt", ".txt", "C:\\docs", "report.txt", ENC "report.txt", DEC "report.txt"},
    {"EncryptedName", "C:\\docs\\" ENC "report.txt", ".txt", "C:\\docs", ENC "report.txt", ENC "report.txt",
     DEC "report.txt"},
    {"DecryptedName", "C:\\docs\\" DEC "report.txt", ".txt", "C:\\docs", DEC "report.txt", ENC "report.txt",
     DEC "report.txt"},
    {"TwoDots", "C:\\docs\\archive.tar.gz", ".gz", "C:\\docs", "archive.tar.gz", ENC "archive.tar.gz",
     DEC "archive.tar.gz"},
    {"DotInFolderOnly", "C:\\my.docs\\README", "", "C:\\my.docs", "README", ENC "README", DEC "README"},
    {"DriveRoot", "C:\\a.txt", ".txt", "C:", "a.txt", ENC "a.txt", DEC "a.txt"},
    {"NoFolder", "report.txt", ".txt", "", "report.txt", ENC "report.txt", DEC "report.txt"},
    {"TrailingSeparator", "C:\\docs\\", "", "C:\\docs", "", ENC, DEC},
    {"PrefixOnly", "C:\\docs\\" ENC, "", "C:\\docs", ENC, ENC, DEC},
    {"ShortName", "C:\\docs\\ab", "", "C:\\docs", "ab", ENC "ab", DEC "ab"},
    {"ForwardSlashesAreNotSeparators", "C:/docs/a.txt", ".txt", "", "C:/docs/a.txt", ENC "C:/docs/a.txt",
     DEC "C:/docs/a.txt"},
    {"LeadingSeparatorGivesNoFolder", "\\a.txt", ".txt", "", "a.txt", ENC "a.txt", DEC "a.txt"},
    // 癨 was B0 5C in the older code page 936 spelling, its second byte a
    // backslash; in UTF-8 no byte of it is one.
    {"ChineseCharacterIsNoSeparator", "C:\\d\\x癨y.txt", ".txt", "C:\\d", "x癨y.txt", ENC "x癨y.txt", DEC "x癨y.txt"},
    // Names code page 936 could never spell.
    {"KoreanAndEmojiNames", "D:\\한국어\\😀 smile.txt", ".txt", "D:\\한국어", "😀 smile.txt",
     ENC "😀 smile.txt", DEC "😀 smile.txt"},
};

#undef ENC
#undef DEC

#define ENC "已加密_"
#define DEC "已解密_"

// These are the same cases under '/' as separator, so here a Windows-style path is a single file
// name with no folder.
const NamingCase kPosixCases[] = {
    {"Plain", "/docs/report.txt", ".txt", "/docs", "report.txt", ENC "report.txt", DEC "report.txt"},
    {"EncryptedName", "/docs/" ENC "report.txt", ".txt", "/docs", ENC "report.txt", ENC "report.txt",
     DEC "report.txt"},
    {"DecryptedName", "/docs/" DEC "report.txt", ".txt", "/docs", DEC "report.txt", ENC "report.txt",
     DEC "report.txt"},
    {"TwoDots", "/docs/archive.tar.gz", ".gz", "/docs", "archive.tar.gz", ENC "archive.tar.gz",
     DEC "archive.tar.gz"},
    {"DotInFolderOnly", "/my.docs/README", "", "/my.docs", "README", ENC "README", DEC "README"},
    {"FileInRoot", "/a.txt", ".txt", "", "a.txt", ENC "a.txt", DEC "a.txt"},
    {"NoFolder", "report.txt", ".txt", "", "report.txt", ENC "report.txt", DEC "report.txt"},
    {"TrailingSeparator", "/docs/", "", "/docs", "", ENC, DEC},
    {"PrefixOnly", "/docs/" ENC, "", "/docs", ENC, ENC, DEC},
    {"ShortName", "/docs/ab", "", "/docs", "ab", ENC "ab", DEC "ab"},
    {"BackslashesAreNotSeparators", "C:\\docs\\a.txt", ".txt", "", "C:\\docs\\a.txt", ENC "C:\\docs\\a.txt",
     DEC "C:\\docs\\a.txt"},
    {"ChineseNames", "/文档/报告.文本", ".文本", "/文档", "报告.文本", ENC "报告.文本", DEC "报告.文本"},
};

#undef ENC
#undef DEC

// All checks use EXPECT rather than ASSERT, so one row reports every mismatching part at once.
void ExpectNaming(const NamingCase& row, const PathConventions& conventions) {
  EXPECT_EQ(ExtensionPart(row.path, conventions), row.extension);
  EXPECT_EQ(FolderPart(row.path, conventions), row.folder);
  EXPECT_EQ(FileNamePart(row.path, conventions), row.fileName);
  // Only the file name is passed, so the folder never reaches the suggestion. A name that already
  // carries either prefix has it swapped: ENC "report.txt" becomes DEC "report.txt" when
  // decrypting and stays unchanged when encrypting.
  EXPECT_EQ(SuggestedName(FileNamePart(row.path, conventions), Text::EncryptedPrefix),
            row.encryptSuggests);
  EXPECT_EQ(SuggestedName(FileNamePart(row.path, conventions), Text::DecryptedPrefix),
            row.decryptSuggests);

  // The title is preset to show that prepareSaveDialog leaves fields it does not derive untouched.
  FileDialogSettings dialog;
  dialog.title = "kept";
  const std::string extension = ExtensionPart(row.path, conventions);
  prepareSaveDialog(dialog, extension, row.path, Text::DecryptedPrefix, conventions);
  // For ".txt" the filter is "*.txt|*.txt" and the default extension is "*.txt". An empty
  // extension gives the bare stars checked below.
  EXPECT_EQ(dialog.filter, "*" + extension + "|*" + extension);
  EXPECT_EQ(dialog.defaultExtension, "*" + extension);
  EXPECT_EQ(dialog.initialFolder, row.folder);
  // The job is given the decrypt prefix, so the suggested file name must equal the row's decrypt
  // suggestion.
  EXPECT_EQ(dialog.fileName, row.decryptSuggests);
  EXPECT_EQ(dialog.title, "kept");
}

// Each row becomes its own test, named by the row's name field. Googletest needs those names to be
// unique and made only of letters, digits and underscores.
class WindowsNamingTest : public ::testing::TestWithParam<NamingCase> {};
TEST_P(WindowsNamingTest, DerivesTheSaveDialogSettings) { ExpectNaming(GetParam(), kWindowsPaths); }
INSTANTIATE_TEST_SUITE_P(Paths, WindowsNamingTest, ::testing::ValuesIn(kWindowsCases),
                         [](const auto& row) { return std::string(row.param.name); });

class PosixNamingTest : public ::testing::TestWithParam<NamingCase> {};
TEST_P(PosixNamingTest, DerivesTheSaveDialogSettings) { ExpectNaming(GetParam(), kPosixPaths); }
INSTANTIATE_TEST_SUITE_P(Paths, PosixNamingTest, ::testing::ValuesIn(kPosixCases),
                         [](const auto& row) { return std::string(row.param.name); });

// With no extension the filter collapses to "*|*" and the default to "*". The README path does not
// matter to either.
TEST(OutputNamerTest, EmptyExtensionGivesStarFilterAndStarDefault) {
  FileDialogSettings dialog;
  prepareSaveDialog(dialog, "", "C:\\docs\\README", Text::EncryptedPrefix, kWindowsPaths);
  EXPECT_EQ(dialog.filter, "*|*");
  EXPECT_EQ(dialog.defaultExtension, "*");
}

TEST(OutputNamerTest, ExtensionIsTakenFromTheTextGivenNotFromThePath) {
  // The job takes the extension at its start and the path later; each is used as given.
  FileDialogSettings dialog;
  // The path ends in ".bin" but the filter follows the ".txt" argument, while the file name still
  // comes from the path.
  prepareSaveDialog(dialog, ".txt", "/docs/a.bin", Text::EncryptedPrefix, kPosixPaths);
  EXPECT_EQ(dialog.filter, "*.txt|*.txt");
  EXPECT_EQ(dialog.fileName, "已加密_a.bin");
}

}  // namespace
}  // namespace zorvanel
