/*
 * Exercises whole-file encryption against real files in a temporary folder. EncryptFileTo,
 * DecryptFileTo and VerifyFile each return an outcome enum, and the tests check both that value
 * and what the folder holds afterwards. The fixture writes a fixed 10000-byte source and can
 * encrypt it once with a code page 936 password. That encrypted copy is compared byte for byte
 * with one built directly through OpenEncryptedFile and PayloadWriter. The refusal and failure
 * tables loop over their cases, and after each case they require the folder listing and any
 * existing target to be unchanged, so no call may leave a partial or temporary file.
 */
#include "engine/file_encryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "payload/payload_layout.h"
#include "payload/payload_writer.h"
#include "support/temp_folder.h"
#include "support/reference_payload.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Tests below derive a wrong password from this one by changing only its last character.
constexpr std::string_view kPassword = "\xc3\xdc\xc2\xeb-4862";  // code page 936 bytes

class FileEncryptionTest : public ::testing::Test {
 protected:
  // This is the real file system, so every outcome comes from actual operating-system file
  // behaviour.
  Files& files = SystemFiles();
  // Each test gets its own folder, so folder.Names() starts empty and lists only what the test and
  // the code under test created.
  TempFolder folder;
  // The size checks below expect the encrypted form to be 72 bytes longer than this content, so
  // 10072 bytes.
  const std::vector<std::uint8_t> content = PatternBytes(10000, 21);

  // This rewrites source.bin on every call, so a later call resets any change an earlier step made
  // to the source.
  std::string Source() {
    WriteBytes(folder.File("source.bin"), content);
    return folder.File("source.bin");
  }
  std::string Encrypted() {
    const std::string encrypted = folder.File("source.enc");
    // EXPECT rather than ASSERT is used here because gtest's ASSERT macros only work in functions
    // returning void.
    EXPECT_EQ(EncryptFileTo(files, Source(), encrypted, kPassword, nullptr), EncryptOutcome::Written);
    return encrypted;
  }
};

TEST_F(FileEncryptionTest, EncryptedFileIsThePayloadByteForByteAndDecryptsBack) {
  const std::string encrypted = Encrypted();
  {
    // The expected file is built by hand: a header carrying the DigestText of the password, then
    // the whole content through the same encrypted stream. The inner block closes the file before
    // it is read.
    auto expected = OpenEncryptedFile(files, folder.File("expected.enc"), OpenMode::CreateWrite, ShareMode::ReadWrite,
                                        kPassword, kPayloadPlainPrefix);
    PayloadWriter writer(*expected);
    ASSERT_TRUE(writer.writeHeader(DigestText(kPassword)));
    ASSERT_TRUE(WriteWholeContent(*expected, content));
    ASSERT_TRUE(expected->Close());
  }
  // This equality holds only if encrypting the same content with the same password yields
  // identical bytes by both routes.
  EXPECT_EQ(ReadBytes(encrypted), ReadBytes(folder.File("expected.enc")));

  EXPECT_EQ(DecryptFileTo(files, encrypted, folder.File("out.bin"), kPassword, nullptr),
            DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(folder.File("out.bin")), content);
  // Only these four files remain, so neither encryption nor decryption leaves a temporary file
  // behind.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"expected.enc", "out.bin", "source.bin", "source.enc"}));
}

TEST_F(FileEncryptionTest, EmptySourceGivesA72ByteFileAndAnEmptyOutput) {
  WriteBytes(folder.File("empty"), {});
  ASSERT_EQ(EncryptFileTo(files, folder.File("empty"), folder.File("empty.enc"), kPassword, nullptr),
            EncryptOutcome::Written);
  // With no content the file is 72 bytes, the same fixed overhead the replacement test adds to the
  // content length.
  EXPECT_EQ(ReadBytes(folder.File("empty.enc")).size(), 72u);
  ASSERT_EQ(DecryptFileTo(files, folder.File("empty.enc"), folder.File("out"), kPassword, nullptr),
            DecryptOutcome::Written);
  // An empty result must still be created as a file, not skipped.
  EXPECT_TRUE(std::filesystem::exists(folder.File("out")));
  EXPECT_TRUE(ReadBytes(folder.File("out")).empty());
}

TEST_F(FileEncryptionTest, ExistingTargetIsReplacedWhole) {
  const std::string source = Source();
  // The old target is larger at 50000 bytes, so the new file must be truncated rather than written
  // over its front: 72 + 10000 = 10072 bytes.
  WriteBytes(folder.File("target.enc"), PatternBytes(50000, 1));
  ASSERT_EQ(EncryptFileTo(files, source, folder.File("target.enc"), kPassword, nullptr), EncryptOutcome::Written);
  EXPECT_EQ(ReadBytes(folder.File("target.enc")).size(), 72 + content.size());
}

TEST_F(FileEncryptionTest, EncryptRefusalsLeaveTheFolderAsItWas) {
  const std::string source = Source();
  std::filesystem::create_directory(folder.File("sub"));
  WriteBytes(folder.File("target.enc"), {1, 2, 3});
  std::filesystem::create_directory(folder.File("occupied"));
  WriteBytes(folder.File("occupied/keep"), {4});
  WriteBytes(folder.File("huge"), {});
  // This sets a 2^31-byte size without writing data, which reaches the size refusal without
  // filling the disk.
  std::filesystem::resize_file(folder.File("huge"), std::uintmax_t{1} << 31);  // sparse
  const auto before = folder.Names();

  struct Refusal {
    const char* what;
    std::string source;
    std::string target;
    EncryptOutcome expected;
  };
  // Every row must be refused before anything is created, and the existing three-byte target.enc
  // must survive untouched. One row reaches the source through sub/.., so sameness must be judged
  // on resolved paths rather than on strings. The 256-character name is longer than common file
  // systems allow for a single name.
  const Refusal refusals[] = {
      {"missing source", folder.File("nothing"), folder.File("target.enc"), EncryptOutcome::SourceMissing},
      {"folder as source", folder.File("sub"), folder.File("target.enc"), EncryptOutcome::SourceMissing},
      {"target is source", source, source, EncryptOutcome::TargetIsSource},
      {"target is source spelled otherwise", source, folder.File("sub/../source.bin"), EncryptOutcome::TargetIsSource},
      {"too large", folder.File("huge"), folder.File("target.enc"), EncryptOutcome::TooLarge},
      {"target folder missing", source, folder.File("no/such/target.enc"), EncryptOutcome::TargetNotCreated},
      {"target is a folder in use", source, folder.File("occupied"), EncryptOutcome::TargetNotRegular},
      {"target name too long", source, folder.File(std::string(256, 'n')), EncryptOutcome::TargetNotCreated},
  };
  for (const Refusal& refusal : refusals) {
    // This names the row in any failure message.
    SCOPED_TRACE(refusal.what);
    EXPECT_EQ(EncryptFileTo(files, refusal.source, refusal.target, kPassword, nullptr), refusal.expected);
    // Checking after every row catches a stray file at the row that left it.
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(ReadBytes(folder.File("target.enc")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(source), content);
  }
}

TEST_F(FileEncryptionTest, UnreadableSourceIsReported) {
  const std::string source = Source();
  // All permission bits are cleared; root ignores them, hence the skip below.
  std::filesystem::permissions(source, std::filesystem::perms::none);
  if (std::ifstream(source).is_open()) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(EncryptFileTo(files, source, folder.File("target.enc"), kPassword, nullptr),
            EncryptOutcome::SourceUnreadable);
  // Not even the target may be created when the source cannot be read.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"source.bin"});
}

#ifdef __linux__
// Files under /proc report a size of 0 but hold text: storing them as empty
// and calling that a success would lose the content without a word.
TEST_F(FileEncryptionTest, SourceLongerThanItsSizeIsReportedNotCutShort) {
  EXPECT_EQ(EncryptFileTo(files, "/proc/self/status", folder.File("status.enc"), kPassword, nullptr),
            EncryptOutcome::SourceUnreadable);
  // No file may exist afterwards, not even an empty status.enc.
  EXPECT_TRUE(folder.Names().empty());
}
#endif

TEST_F(FileEncryptionTest, DecryptFailuresWriteNothingAndKeepAnExistingTarget) {
  const std::string encrypted = Encrypted();
  auto tampered = ReadBytes(encrypted);
  // Flipping one bit of the final byte leaves the header intact, so the failure is expected as
  // tampering rather than as not encrypted or a wrong password.
  tampered.back() ^= 0x40;
  WriteBytes(folder.File("tampered.enc"), tampered);
  std::filesystem::create_directory(folder.File("sub"));
  WriteBytes(folder.File("target"), {7, 7, 7});
  const auto before = folder.Names();

  struct Failure {
    const char* what;
    std::string source;
    std::string password;
    DecryptOutcome expected;
  };
  // The rows fail at successive stages: opening the source, recognising the format, checking the
  // password, then checking the content.
  const Failure failures[] = {
      {"missing", folder.File("nothing.enc"), std::string(kPassword), DecryptOutcome::SourceUnopenable},
      {"folder", folder.File("sub"), std::string(kPassword), DecryptOutcome::SourceUnopenable},
      {"plain file", folder.File("source.bin"), std::string(kPassword), DecryptOutcome::NotEncrypted},
      {"wrong password", encrypted, "\xc3\xdc\xc2\xeb-4863", DecryptOutcome::WrongPassword},
      {"tampered", folder.File("tampered.enc"), std::string(kPassword), DecryptOutcome::ContentTampered},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    // MayReplace with the source allowed as target removes the target-side refusals, so only the
    // source's own failure decides the outcome. The existing target must still keep its three
    // bytes.
    EXPECT_EQ(DecryptFileTo(files, failure.source, folder.File("target"), failure.password, nullptr, OutputRules{.policy = TargetPolicy::MayReplace, .sourceAsTarget = SourceAsTarget::Allowed}),
              failure.expected);
    // VerifyFile must reach the same verdict as a full decrypt for every row.
    EXPECT_EQ(VerifyFile(files, failure.source, failure.password, nullptr), failure.expected);
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(ReadBytes(folder.File("target")), (std::vector<std::uint8_t>{7, 7, 7}));
  }
}

// A file an older build keyed with other bytes for the same typed text (é as
// E9, an English Windows's ANSI code page, where code page 936 has A8 A6)
// opens through the password's older spelling; the spelling of today comes
// first, and a wrong password stays wrong in both.
TEST_F(FileEncryptionTest, AWrongPasswordIsTriedOnceMoreInItsOlderSpelling) {
  const std::string older = folder.File("older.enc");
  // Encrypting with the single-byte spelling recreates a file keyed the older way.
  ASSERT_EQ(EncryptFileTo(files, Source(), older, "caf\xE9", nullptr), EncryptOutcome::Written);
  const std::optional<std::string> olderSpelling = "caf\xE9";
  // The first argument is today's spelling and the second is the older one.
  const PasswordKeys typed("caf\xA8\xA6", olderSpelling);

  // The plain-string overload has no fallback, so today's spelling alone fails.
  EXPECT_EQ(VerifyFile(files, older, "caf\xA8\xA6", nullptr), DecryptOutcome::WrongPassword);
  EXPECT_EQ(VerifyFile(files, older, typed, nullptr), DecryptOutcome::Verified);
  ASSERT_EQ(DecryptFileTo(files, older, folder.File("opened.bin"), typed, nullptr), DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(folder.File("opened.bin")), content);

  // Supplying a fallback must not stop today's spelling from opening a file it already opens.
  EXPECT_EQ(VerifyFile(files, Encrypted(), PasswordKeys(kPassword, olderSpelling), nullptr), DecryptOutcome::Verified);
  // When both spellings are wrong the outcome stays WrongPassword, and no target file is made.
  const PasswordKeys wrong("cafe", std::optional<std::string>("caf\xE8"));
  EXPECT_EQ(VerifyFile(files, older, wrong, nullptr), DecryptOutcome::WrongPassword);
  EXPECT_EQ(DecryptFileTo(files, older, folder.File("never.bin"), wrong, nullptr), DecryptOutcome::WrongPassword);
  EXPECT_FALSE(std::filesystem::exists(folder.File("never.bin")));
}

TEST_F(FileEncryptionTest, VerifyingOnlyWritesNothing) {
  const std::string encrypted = Encrypted();
  const auto before = folder.Names();
  EXPECT_EQ(VerifyFile(files, encrypted, kPassword, nullptr), DecryptOutcome::Verified);
  EXPECT_EQ(folder.Names(), before);
}

TEST_F(FileEncryptionTest, DecryptingOverTheEncryptedFileFollowsTheCallersChoice) {
  const std::string encrypted = Encrypted();
  const auto encryptedBytes = ReadBytes(encrypted);
  // Without OutputRules, decrypting over the source is refused, and the file stays byte for byte
  // as it was.
  EXPECT_EQ(DecryptFileTo(files, encrypted, encrypted, kPassword, nullptr), DecryptOutcome::TargetIsSource);
  EXPECT_EQ(ReadBytes(encrypted), encryptedBytes);

  // When the caller allows it, the encrypted file is replaced in place by the plaintext, and no
  // side file remains.
  EXPECT_EQ(DecryptFileTo(files, encrypted, encrypted, kPassword, nullptr, OutputRules{.policy = TargetPolicy::MayReplace, .sourceAsTarget = SourceAsTarget::Allowed}), DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(encrypted), content);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"source.bin", "source.enc"}));
}

TEST_F(FileEncryptionTest, DecryptTargetThatCannotBeWrittenLeavesNothing) {
  const std::string encrypted = Encrypted();
  std::filesystem::create_directory(folder.File("occupied"));
  WriteBytes(folder.File("occupied/keep"), {4});
  const auto before = folder.Names();
  // A missing parent folder and an over-long name cannot be created, while an existing folder is
  // not a regular file. None of the three may leave anything behind.
  EXPECT_EQ(DecryptFileTo(files, encrypted, folder.File("no/such/out"), kPassword, nullptr, OutputRules{.policy = TargetPolicy::MayReplace, .sourceAsTarget = SourceAsTarget::Allowed}),
            DecryptOutcome::TargetNotCreated);
  EXPECT_EQ(DecryptFileTo(files, encrypted, folder.File("occupied"), kPassword, nullptr, OutputRules{.policy = TargetPolicy::MayReplace, .sourceAsTarget = SourceAsTarget::Allowed}),
            DecryptOutcome::TargetNotRegular);
  EXPECT_EQ(DecryptFileTo(files, encrypted, folder.File(std::string(256, 'n')), kPassword, nullptr, OutputRules{.policy = TargetPolicy::MayReplace, .sourceAsTarget = SourceAsTarget::Allowed}),
            DecryptOutcome::TargetNotCreated);
  EXPECT_EQ(folder.Names(), before);
}

TEST_F(FileEncryptionTest, ProgressCoversTheWholeContent) {
  // The recorder keeps only the last report and a call count, which is enough to check where
  // progress ends.
  struct Recorder : ProgressListener {
    void Advanced(std::int64_t done, std::int64_t total) override {
      last = done;
      lastTotal = total;
      ++calls;
    }
    std::int64_t last = -1;
    std::int64_t lastTotal = -1;
    int calls = 0;
  };
  Recorder encrypting;
  ASSERT_EQ(EncryptFileTo(files, Source(), folder.File("a.enc"), kPassword, &encrypting), EncryptOutcome::Written);
  // The last report must have done == total == 10000, the content size, not the 10072-byte
  // encrypted size.
  EXPECT_EQ(encrypting.last, static_cast<std::int64_t>(content.size()));
  EXPECT_EQ(encrypting.lastTotal, static_cast<std::int64_t>(content.size()));
  Recorder decrypting;
  ASSERT_EQ(DecryptFileTo(files, folder.File("a.enc"), folder.File("a.out"), kPassword, &decrypting),
            DecryptOutcome::Written);
  // Decryption progress also ends at the content length, not at the 10072 bytes of the file it
  // reads.
  EXPECT_EQ(decrypting.last, static_cast<std::int64_t>(content.size()));
}

}  // namespace
}  // namespace zorvanel
