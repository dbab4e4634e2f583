// zorvanel-cli over a few hundred files with several files side by side: the
// lines, their order, the summary, the exit code and every file written are
// exactly those of a run that takes one file at a time, whatever order the
// workers finish in, with failures (missing sources, existing outputs,
// tampered and foreign files) scattered among the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_folder.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;
using testing::FolderSnapshot;

constexpr int kFiles = 320;

// Sizes from nothing to a few chunks: most small, every 50th beyond 1 MiB so
// that the two-stage pipeline runs beside the small files.
std::size_t SizeOf(int index) {
  if (index % 50 == 7) return (std::size_t{2} << 20) + static_cast<std::size_t>(index);
  if (index % 13 == 0) return 0;
  return static_cast<std::size_t>((index * 7919) % 40000);
}

std::string SourceName(int index) {
  return "tree/d" + std::to_string(index % 4) + "/f" + std::to_string(1000 + index) + ".bin";
}

std::string EncryptedName(int index) {
  return "enc/tree/d" + std::to_string(index % 4) + "/已加密_f" + std::to_string(1000 + index) + ".bin";
}

// The same sources in every folder made by it, and outputs already present
// for every 37th file.
void MakeTree(const CliFolder& folder) {
  folder.Write("pw", "secret kx7mpq\n");
  for (int folderIndex = 0; folderIndex < 4; ++folderIndex) {
    folder.MakeFolder("tree/d" + std::to_string(folderIndex));
    folder.MakeFolder("enc/tree/d" + std::to_string(folderIndex));
  }
  for (int index = 0; index < kFiles; ++index) {
    folder.Write(SourceName(index), testing::PatternText(SizeOf(index), static_cast<std::uint32_t>(index)));
  }
  for (int index = 5; index < kFiles; index += 37) folder.Write(EncryptedName(index), "there before");
}

// Damages the encrypted files in several ways, and leaves decrypted outputs
// in the way of a few.
void DamageEncrypted(const CliFolder& folder) {
  for (int index = 3; index < kFiles; index += 23) {
    std::string bytes = folder.Read(EncryptedName(index));
    if (bytes.size() > 80) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
    else bytes[40] = static_cast<char>(bytes[40] ^ 0x01);  // the content digest
    folder.Write(EncryptedName(index), bytes);
  }
  folder.Write("enc/tree/d1/not-encrypted.bin", "plain bytes");
  for (int folderIndex = 0; folderIndex < 4; ++folderIndex) folder.MakeFolder("dec/enc/tree/d" + std::to_string(folderIndex));
  for (int index = 11; index < kFiles; index += 41) {
    folder.Write("dec/enc/tree/d" + std::to_string(index % 4) + "/已解密_已加密_f" + std::to_string(1000 + index) + ".bin",
                 "kept");
  }
}

struct Runs {
  CliRun encrypted;
  CliRun decrypted;
  CliRun verified;
  FolderSnapshot after;
};

// The three commands over the tree, with workers files side by side.
Runs RunAll(const char* workers) {
  ::setenv("ZORVANEL_WORKERS", workers, 1);
  CliFolder folder;
  MakeTree(folder);
  Runs runs;
  runs.encrypted = folder.Run("encrypt -p pw -t enc missing-first.bin tree gone.bin");
  DamageEncrypted(folder);
  runs.decrypted = folder.Run("decrypt -p pw -t dec enc");
  runs.verified = folder.Run("verify -p pw enc gone.enc");
  runs.after = folder.Snapshot();
  ::unsetenv("ZORVANEL_WORKERS");
  return runs;
}

std::size_t LineCount(const std::string& text) {
  std::size_t lines = 0;
  for (const char letter : text) lines += letter == '\n' ? 1 : 0;
  return lines;
}

TEST(CliBatchWorkersTest, ScatteredFailuresGiveTheLinesAndCodeOfOneFileAtATime) {
  const Runs alone = RunAll("1");
  // Every failure kind really occurs, so the comparison below covers them.
  EXPECT_EQ(alone.encrypted.exitCode, 2) << "the first failure listed: a missing source";
  EXPECT_NE(alone.encrypted.standardError.find("完成 311 个，失败 11 个"), std::string::npos)
      << "two sources missing, nine outputs in the way";
  EXPECT_EQ(LineCount(alone.encrypted.standardError), kFiles + 2u + 1u);
  EXPECT_NE(alone.decrypted.exitCode, 0);
  EXPECT_EQ(LineCount(alone.decrypted.standardError), kFiles + 1u + 1u);
  EXPECT_NE(alone.verified.exitCode, 0);

  for (const char* workers : {"3", "8"}) {
    SCOPED_TRACE(std::string("workers: ") + workers);
    const Runs sideBySide = RunAll(workers);
    EXPECT_EQ(sideBySide.encrypted.exitCode, alone.encrypted.exitCode);
    EXPECT_EQ(sideBySide.encrypted.standardError, alone.encrypted.standardError);
    EXPECT_EQ(sideBySide.decrypted.exitCode, alone.decrypted.exitCode);
    EXPECT_EQ(sideBySide.decrypted.standardError, alone.decrypted.standardError);
    EXPECT_EQ(sideBySide.verified.exitCode, alone.verified.exitCode);
    EXPECT_EQ(sideBySide.verified.standardError, alone.verified.standardError);
    EXPECT_TRUE(sideBySide.after == alone.after) << "the files written differ";
  }
}

}  // namespace
}  // namespace zorvanel
