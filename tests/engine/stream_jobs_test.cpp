// The stream jobs' decrypting flows of both formats, through the engine as
// zorvanel-cli uses them: a file spooled whole (DecryptSpooled) and a stream
// checked as it is read (DecryptIncoming). Each ends one of three ways, a
// staged target named, standard output, or a check only, and whatever it
// refuses leaves the folder as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_encryption.h"
#include "engine/stream_head.h"
#include "engine/stream_jobs.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr char kPassword[] = "stream jobs";
const std::vector<std::uint8_t> kKeepMe = {'k', 'e', 'e', 'p'};

enum class Entry { Spooled, Incoming };
enum class Target { None, NewFile, ExistingFile, Folder };

struct Case {
  const char* name;
  Entry entry;
  FileFormat format;
  Target target;
  const char* password;
  DecryptOutcome expected;
  // The password as an older build spelled it, tried when the first meets
  // the wrong password (none: no older spelling).
  const char* older = nullptr;
};

const Case kCases[] = {
    // The file was keyed with what is here the older spelling: found from the
    // fields before the content, then the content read with it.
    {"SpooledCompatibleOlderSpelling", Entry::Spooled, FileFormat::Compatible, Target::NewFile, "other",
     DecryptOutcome::Written, kPassword},
    {"IncomingCompatibleOlderSpellingChecked", Entry::Incoming, FileFormat::Compatible, Target::None, "other",
     DecryptOutcome::Verified, kPassword},
    {"IncomingCompatibleOlderSpelling", Entry::Incoming, FileFormat::Compatible, Target::NewFile, "other",
     DecryptOutcome::Written, kPassword},
    {"IncomingCompatibleNeitherSpelling", Entry::Incoming, FileFormat::Compatible, Target::NewFile, "other",
     DecryptOutcome::WrongPassword, "another"},
    {"SpooledCompatibleChecked", Entry::Spooled, FileFormat::Compatible, Target::None, kPassword,
     DecryptOutcome::Verified},
    {"SpooledStrongChecked", Entry::Spooled, FileFormat::Strong, Target::None, kPassword, DecryptOutcome::Verified},
    {"SpooledCompatibleWritten", Entry::Spooled, FileFormat::Compatible, Target::NewFile, kPassword,
     DecryptOutcome::Written},
    {"SpooledStrongWritten", Entry::Spooled, FileFormat::Strong, Target::NewFile, kPassword, DecryptOutcome::Written},
    {"SpooledStrongTargetTaken", Entry::Spooled, FileFormat::Strong, Target::ExistingFile, kPassword,
     DecryptOutcome::TargetExists},
    {"SpooledCompatibleTargetFolder", Entry::Spooled, FileFormat::Compatible, Target::Folder, kPassword,
     DecryptOutcome::TargetNotRegular},
    {"SpooledStrongWrongPassword", Entry::Spooled, FileFormat::Strong, Target::NewFile, "other",
     DecryptOutcome::WrongPassword},
    {"IncomingCompatibleChecked", Entry::Incoming, FileFormat::Compatible, Target::None, kPassword,
     DecryptOutcome::Verified},
    {"IncomingStrongChecked", Entry::Incoming, FileFormat::Strong, Target::None, kPassword, DecryptOutcome::Verified},
    {"IncomingCompatibleWritten", Entry::Incoming, FileFormat::Compatible, Target::NewFile, kPassword,
     DecryptOutcome::Written},
    {"IncomingStrongWritten", Entry::Incoming, FileFormat::Strong, Target::NewFile, kPassword,
     DecryptOutcome::Written},
    {"IncomingCompatibleTargetTaken", Entry::Incoming, FileFormat::Compatible, Target::ExistingFile, kPassword,
     DecryptOutcome::TargetExists},
    {"IncomingStrongTargetFolder", Entry::Incoming, FileFormat::Strong, Target::Folder, kPassword,
     DecryptOutcome::TargetNotRegular},
    {"IncomingCompatibleWrongPassword", Entry::Incoming, FileFormat::Compatible, Target::NewFile, "other",
     DecryptOutcome::WrongPassword},
};

class StreamJobsTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    // A cheap key derivation: the flows are under test, not Argon2id.
#ifdef _WIN32
    _putenv_s("ZORVANEL_TEST_ARGON2", "1,8192");
#else
    ::setenv("ZORVANEL_TEST_ARGON2", "1,8192", 1);
#endif
  }

  // The plain bytes encrypted in format, at source.
  void Encrypt(FileFormat format) {
    WriteBytes(folder_.File("plain.bin"), plain_);
    const Encryption encryption =
        format == FileFormat::Strong ? Encryption::Strong(kPassword) : Encryption::Compatible(kPassword);
    ASSERT_EQ(EncryptFileTo(files_, folder_.File("plain.bin"), source_, encryption, nullptr, OutputRules{}),
              EncryptOutcome::Written);
  }

  std::optional<std::string> Prepared(Target target) {
    switch (target) {
      case Target::None: return std::nullopt;
      case Target::NewFile: return target_;
      case Target::ExistingFile: WriteBytes(target_, kKeepMe); return target_;
      case Target::Folder: std::filesystem::create_directory(target_); return target_;
    }
    return std::nullopt;
  }

  DecryptOutcome Run(const Case& c, const std::optional<std::string>& target) {
    const std::optional<std::string> older = c.older ? std::optional<std::string>(c.older) : std::nullopt;
    const PasswordKeys keys = PasswordKeys(c.password, older).WithStrongBytes(c.password);
    if (c.entry == Entry::Spooled) {
      SpooledInput spooled = SpoolEncryptedFile(files_, source_);
      if (spooled.refusal) return *spooled.refusal;
      return DecryptSpooled(files_, *spooled.spool, target, nullptr, keys, nullptr, TargetPolicy::CreateOnly);
    }
    std::unique_ptr<File> input = files_.OpenRegular(source_, Share::ReadWrite);
    if (!input) return DecryptOutcome::SourceUnopenable;
    StreamHead stream(*input);
    return DecryptIncoming(files_, stream, target, keys, nullptr, TargetPolicy::CreateOnly);
  }

  TempFolder folder_;
  Files& files_ = SystemFiles();
  const std::vector<std::uint8_t> plain_ = PatternBytes(300000, 29);
  const std::string source_ = folder_.File("plain.zvn");
  const std::string target_ = folder_.File("out.bin");
};

TEST_P(StreamJobsTest, EndsAsTheTargetSays) {
  const Case& c = GetParam();
  Encrypt(c.format);
  const std::optional<std::string> target = Prepared(c.target);
  const std::vector<std::string> before = folder_.Names();

  EXPECT_EQ(Run(c, target), c.expected);

  if (c.expected == DecryptOutcome::Written) {
    EXPECT_EQ(ReadBytes(target_), plain_);
    return;
  }
  // Nothing new beside the source, and an existing target kept.
  EXPECT_EQ(folder_.Names(), before);
  if (c.target == Target::ExistingFile) {
    EXPECT_EQ(ReadBytes(target_), kKeepMe);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamJobsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// Standard output gets the content only after the spooled file checked out
// whole; the second pass writes it there, in either format.
TEST(StreamJobsOutput, SpooledFileGoesToTheOutputAfterItsCheck) {
  for (const FileFormat format : {FileFormat::Compatible, FileFormat::Strong}) {
    SCOPED_TRACE(format == FileFormat::Strong ? "strong" : "compatible");
    TempFolder folder;
    Files& files = SystemFiles();
    const std::vector<std::uint8_t> plain = PatternBytes(200000, 31);
    WriteBytes(folder.File("plain.bin"), plain);
    const Encryption encryption =
        format == FileFormat::Strong ? Encryption::Strong(kPassword) : Encryption::Compatible(kPassword);
    ASSERT_EQ(EncryptFileTo(files, folder.File("plain.bin"), folder.File("plain.zvn"), encryption, nullptr,
                            OutputRules{}),
              EncryptOutcome::Written);
    SpooledInput spooled = SpoolEncryptedFile(files, folder.File("plain.zvn"));
    ASSERT_TRUE(spooled.spool);
    {
      std::unique_ptr<File> output =
          files.Open(folder.File("output.bin"), Access::Write, Disposition::CreateAlways, Share::None);
      ASSERT_TRUE(output);
      const PasswordKeys keys = PasswordKeys(kPassword).WithStrongBytes(kPassword);
      EXPECT_EQ(DecryptSpooled(files, *spooled.spool, std::nullopt, output.get(), keys, nullptr,
                               TargetPolicy::CreateOnly),
                DecryptOutcome::Written);
    }
    EXPECT_EQ(ReadBytes(folder.File("output.bin")), plain);
  }
}

}  // namespace
}  // namespace zorvanel
