// A run over many files in the strong format, through the engine as the
// windows and zorvanel-cli use it: one key derivation for all the files it
// encrypts (one salt), decrypting files of separate runs costs one
// derivation each, and each file opens again to its bytes. Runs under Wine
// too, with the libsodium built for Windows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/batch_plan.h"
#include "engine/batch_run.h"
#include "engine/file_encryption.h"
#include "platform/files.h"
#include "platform/path_conventions.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::TempFolder;

// The run names folders with the system's own separator ("/" is no separator on Windows).
const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

// What a run came to: its derivations and the files done.
struct Counted {
  int derivations = 0;
  int succeeded = 0;
};

class DerivationCounter final : public BatchObserver {
 public:
  void Advanced(const BatchProgress&) override {}
  void Finished(const BatchItem&, const ItemOutcome& outcome) override { succeeded += Succeeded(outcome) ? 1 : 0; }
  void LeftOut(const std::string&) override {}
  void DerivingKey() override { ++derivations; }

  std::atomic<int> derivations{0};
  int succeeded = 0;
};

void SetCheapDerivation() {
#ifdef _WIN32
  _putenv_s("ZORVANEL_TEST_ARGON2", "1,8192");
#else
  ::setenv("ZORVANEL_TEST_ARGON2", "1,8192", 1);
#endif
}

Counted RunStrong(BatchKind kind, FileFormat format, const std::string& source, const std::string& target,
                      const PasswordKeys& password) {
  BatchRequest request;
  request.kind = kind;
  request.format = format;
  request.sources = {source};
  request.targetFolder = target;
  request.formatOf = FormatReader(SystemFiles());
  const BatchPlan plan = PlanBatch(request, SystemFolders(), NativeConventions());
  DerivationCounter counter;
  (void)RunBatch(plan, password, SystemFiles(), SystemFolders(), NativeConventions(), counter);
  return {counter.derivations.load(), counter.succeeded};
}

TEST(StrongRunTest, EncryptingManyFilesDerivesTheKeyOnce) {
  SetCheapDerivation();
  TempFolder folder;
  std::filesystem::create_directories(folder.path() / "in");
  for (int index = 0; index < 12; ++index) {
    testing::WriteBytes(folder.File("in/f" + std::to_string(index)),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(index * 9000), std::uint8_t(index)));
  }
  // A password of its own: no earlier test of this process derived its key.
  const std::string utf8 = "only this test's password";
  const PasswordKeys keys = PasswordKeys(utf8).WithStrongBytes(utf8);

  const Counted encrypted =
      RunStrong(BatchKind::Encrypt, FileFormat::Strong, folder.File("in"), folder.File("out"), keys);
  EXPECT_EQ(encrypted.succeeded, 12);
  EXPECT_EQ(encrypted.derivations, 1);
  EXPECT_EQ(FormatOfFile(SystemFiles(), folder.File("out/in/f3.zvn")), FileFormat::Strong);

  // The same process has the key already: decrypting needs no derivation.
  const Counted decrypted =
      RunStrong(BatchKind::Decrypt, FileFormat::Compatible, folder.File("out") + kSeparator + "in", folder.File("back"),
                keys);
  EXPECT_EQ(decrypted.succeeded, 12);
  EXPECT_EQ(decrypted.derivations, 0);
  EXPECT_EQ(testing::ReadBytes(folder.File("back/in/f5")), std::vector<std::uint8_t>(45000, std::uint8_t(5)));
}

TEST(StrongRunTest, AFileWithoutTheUtf8PasswordIsRefusedAsSuch) {
  SetCheapDerivation();
  TempFolder folder;
  testing::WriteBytes(folder.File("plain"), std::vector<std::uint8_t>(100, 1));
  const std::string utf8 = "pw";
  ASSERT_EQ(EncryptFileTo(SystemFiles(), folder.File("plain"), folder.File("s.zvn"), Encryption::Strong(utf8),
                          nullptr, OutputRules{}),
            EncryptOutcome::Written);
  EXPECT_EQ(VerifyFile(SystemFiles(), folder.File("s.zvn"), PasswordKeys("pw"), nullptr),
            DecryptOutcome::PasswordNotUtf8);
  EXPECT_EQ(VerifyFile(SystemFiles(), folder.File("s.zvn"), PasswordKeys("pw").WithStrongBytes(utf8), nullptr),
            DecryptOutcome::Verified);
}

}  // namespace
}  // namespace zorvanel
