// The strong format's names, beside the compatible naming table: encrypting
// NAME gives NAME.zvn whatever its prefix; decrypting a strong NAME.zvn (any
// case) gives NAME with NAME's own extension in the save dialog; every other
// strong file, and every compatible one, follows the prefix rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/path_names.h"
#include "jobs/output_namer.h"
#include "platform/path_conventions.h"

namespace zorvanel {
namespace {

#define ENC "已加密_"
#define DEC "已解密_"

struct StrongNameCase {
  const char* name;
  const char* path;
  const char* prefix;          // of the job: ENC or DEC
  FileFormat format;           // of the output when encrypting, of the source when decrypting
  const char* fileName;        // the suggested name
  const char* defaultExtension;
};

constexpr const char* kEncrypt = ENC;
constexpr const char* kDecrypt = DEC;

const StrongNameCase kCases[] = {
    {"EncryptGainsTheSuffix", "C:\\docs\\report.pdf", kEncrypt, FileFormat::Strong, "report.pdf.zvn", "*.zvn"},
    {"EncryptKeepsAPrefix", "C:\\docs\\" ENC "report.pdf", kEncrypt, FileFormat::Strong, ENC "report.pdf.zvn",
     "*.zvn"},
    {"EncryptKeepsADecryptedPrefix", "C:\\docs\\" DEC "a.txt", kEncrypt, FileFormat::Strong, DEC "a.txt.zvn",
     "*.zvn"},
    {"EncryptANameWithoutExtension", "C:\\docs\\README", kEncrypt, FileFormat::Strong, "README.zvn", "*.zvn"},
    {"EncryptAStrongFileAgain", "C:\\docs\\a.zvn", kEncrypt, FileFormat::Strong, "a.zvn.zvn", "*.zvn"},
    {"DecryptLosesTheSuffix", "C:\\docs\\report.pdf.zvn", kDecrypt, FileFormat::Strong, "report.pdf", "*.pdf"},
    {"DecryptSuffixInCapitals", "C:\\docs\\A.ZVN", kDecrypt, FileFormat::Strong, "A", "*"},
    {"DecryptSuffixInMixedCase", "C:\\docs\\b.txt.Zvn", kDecrypt, FileFormat::Strong, "b.txt", "*.txt"},
    {"DecryptANameThatIsOnlyTheSuffix", "C:\\docs\\.zvn", kDecrypt, FileFormat::Strong, DEC ".zvn", "*.zvn"},
    {"DecryptAStrongFileWithoutTheSuffix", "C:\\docs\\x.bin", kDecrypt, FileFormat::Strong, DEC "x.bin", "*.bin"},
    {"DecryptAPrefixedStrongName", "C:\\docs\\" ENC "x.txt.zvn", kDecrypt, FileFormat::Strong, ENC "x.txt",
     "*.txt"},
    {"DecryptACompatibleFileNamedZvn", "C:\\docs\\a.zvn", kDecrypt, FileFormat::Compatible, DEC "a.zvn", "*.zvn"},
    {"EncryptCompatibleKeepsThePrefixRule", "C:\\docs\\a.txt", kEncrypt, FileFormat::Compatible, ENC "a.txt",
     "*.txt"},
};

class StrongNamesTest : public ::testing::TestWithParam<StrongNameCase> {};

TEST_P(StrongNamesTest, DerivesTheSaveDialogSettings) {
  const StrongNameCase& row = GetParam();
  const Text prefix = std::string(row.prefix) == ENC ? Text::EncryptedPrefix : Text::DecryptedPrefix;
  FileDialogSettings dialog;
  prepareSaveDialog(dialog, ExtensionPart(row.path, kWindowsPaths), row.path, prefix, row.format, kWindowsPaths);
  EXPECT_EQ(dialog.fileName, row.fileName);
  EXPECT_EQ(dialog.defaultExtension, row.defaultExtension);
  EXPECT_EQ(dialog.filter, std::string(row.defaultExtension) + "|" + row.defaultExtension);
  EXPECT_EQ(dialog.initialFolder, "C:\\docs");
  // Never the source itself, and nothing the dialog would extend to NAME.zvn.pdf.
  EXPECT_NE(std::string("C:\\docs\\") + dialog.fileName, row.path);
  // The command line and the runs over many files name outputs the same way.
  const std::string expected = std::string("C:\\docs\\") + row.fileName;
  if (prefix == Text::EncryptedPrefix) {
    EXPECT_EQ(DefaultEncryptTarget(row.path, row.format, kWindowsPaths), expected);
  } else {
    EXPECT_EQ(DefaultDecryptTarget(row.path, row.format, kWindowsPaths), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrongNamesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrongNameCase>& row) { return row.param.name; });

}  // namespace
}  // namespace zorvanel
