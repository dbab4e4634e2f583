// The strong format through zorvanel-cli as a real process: round trips of
// files, streams and runs over many files; the .zvn names; and a table of
// hostile files, each refused with its exit code and nothing written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "cli/cli_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;

// Cheap key derivations for the tests; the default cost is never weakened.
class CheapDerivation : public ::testing::Environment {
 public:
  // Runs once before the first test, as a gtest global environment; an overwrite flag of 1
  // replaces any value the variable already had.
  void SetUp() override { setenv("ZORVANEL_TEST_ARGON2", "1,8192", 1); }
};
// gtest takes ownership of the environment object; keeping the returned pointer in a
// namespace-scope constant registers it during static initialization, before the tests start.
const auto* const kCheap = ::testing::AddGlobalTestEnvironment(new CheapDerivation);

// The layout (docs/FORMAT.md): a 90-byte header, then chunks of 65536 plain
// bytes and 17 bytes of tag each, the last one shorter and tagged final.
constexpr std::size_t kHeader = 90;
// The size of one full chunk on disk: 65536 plain bytes plus 17 tag bytes, 65553 in all.
constexpr std::size_t kChunk = 65536 + 17;
// Byte offsets of header fields that the tests change. Passes and memory are 32-bit words that
// PutU32 writes lowest byte first. The salt takes 16 bytes (18 to 33) and the check takes 32 (34
// to 65). The stream header takes 24 (66 to 89), ending exactly at kHeader.
constexpr std::size_t kPassesAt = 10;
constexpr std::size_t kMemoryAt = 14;
constexpr std::size_t kSaltAt = 18;
constexpr std::size_t kCheckAt = 34;
constexpr std::size_t kStreamHeaderAt = 66;

// Deterministic filler built from a linear congruential generator seeded with 7, keeping the top
// byte of each 32-bit state. Equal lengths always give equal bytes, which the round-trip
// comparisons rely on. For example, the first state is 7 * 1664525 + 1013904223 = 1025555898,
// whose top byte is 61.
std::string Content(std::size_t length) {
  std::string bytes(length, '\0');
  std::uint32_t state = 7;
  for (char& byte : bytes) {
    state = state * 1664525U + 1013904223U;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Writes value lowest byte first into bytes[at..at+3], which must already exist. For example, 17
// becomes 11 00 00 00 in hex.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[at + index] = static_cast<char>(value >> (8 * index));
}

TEST(CliStrongTest, FilesOfEverySizeAroundAChunkRoundTrip) {
  CliFolder folder;
  folder.Write("pw", "口令 secret\n");
  // Around a chunk, and around the 16 chunks the program moves at once, with
  // blocks of other lengths after them (the program reuses its buffers).
  constexpr std::size_t kBlock = 16 * 65536;
  // Lengths on both sides of one chunk (65536) and of kBlock (1048576), ending with a length that
  // is not a multiple of either.
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                             std::size_t{65537}, std::size_t{131072}, std::size_t{200000}, kBlock - 1, kBlock,
                             kBlock + 1, 3 * kBlock + 5}) {
    SCOPED_TRACE(length);
    const std::string plain = Content(length);
    folder.Write("plain.bin", plain);
    ASSERT_EQ(folder.Run("encrypt -q -f -s -p pw plain.bin").exitCode, 0);
    const std::string sealed = folder.Read("plain.bin.zvn");
    // Every started chunk adds 17 tag bytes, and an exact multiple of 65536 still gets one more,
    // empty, final chunk. So length 0 gives 90 + 17 = 107, and 65536 gives 90 + 65536 + 34 =
    // 65660.
    EXPECT_EQ(sealed.size(), kHeader + length + (length / 65536 + 1) * 17);
    EXPECT_EQ(folder.Run("verify -q -p pw plain.bin.zvn").exitCode, 0);
    ASSERT_EQ(folder.Run("decrypt -q -f -p pw plain.bin.zvn back.bin").exitCode, 0);
    EXPECT_EQ(folder.Read("back.bin"), plain);
  }
}

TEST(CliStrongTest, StreamsRoundTripWithoutASpoolOnTheWayIn) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  const std::string plain = Content(300000);
  // The 300000-byte content seals to 90 + 300000 + 5 * 17 = 300175 bytes: four full chunks and a
  // final one of 37856 plain bytes.
  const CliRun sealed = folder.Run("encrypt -s -p pw - -", plain);
  ASSERT_EQ(sealed.exitCode, 0) << sealed.standardError;
  const CliRun opened = folder.Run("decrypt -p pw - -", sealed.standardOutput);
  ASSERT_EQ(opened.exitCode, 0) << opened.standardError;
  EXPECT_EQ(opened.standardOutput, plain);
  // Cut short on its way, nothing of it comes out.
  const CliRun cut = folder.Run("decrypt -p pw - -", sealed.standardOutput.substr(0, kHeader + kChunk * 2));
  EXPECT_EQ(cut.exitCode, 5);
  EXPECT_EQ(cut.standardOutput, "");
}

// A run shares one salt (one derivation); each file has its own stream header.
TEST(CliStrongTest, ARunOverManyFilesSharesOneSaltAndNoStream) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  folder.MakeFolder("in");
  folder.Write("in/a.txt", Content(1000));
  folder.Write("in/b.txt", Content(1000));
  ASSERT_EQ(folder.Run("encrypt -q -s -p pw -t out in/a.txt in/b.txt").exitCode, 0);
  const std::string a = folder.Read("out/a.txt.zvn");
  const std::string b = folder.Read("out/b.txt.zvn");
  // Both files of one run must carry the same 16-byte salt but different 24-byte stream headers.
  // Their enciphered bodies must also differ, even though the two contents are identical.
  EXPECT_EQ(a.substr(kSaltAt, 16), b.substr(kSaltAt, 16));
  EXPECT_NE(a.substr(kStreamHeaderAt, 24), b.substr(kStreamHeaderAt, 24));
  EXPECT_NE(a.substr(kHeader), b.substr(kHeader));
  ASSERT_EQ(folder.Run("decrypt -q -p pw -t back out").exitCode, 0);
  EXPECT_EQ(folder.Read("back/out/a.txt"), Content(1000));
  EXPECT_EQ(folder.Read("back/out/b.txt"), Content(1000));
}

// With zeros as the content the enciphered bytes are the keystream itself.
TEST(CliStrongTest, TwoEncryptionsOfOneFileShareNoKeystream) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  folder.Write("zeros", std::string(65536, '\0'));
  ASSERT_EQ(folder.Run("encrypt -q -s -p pw zeros one.zvn").exitCode, 0);
  ASSERT_EQ(folder.Run("encrypt -q -s -p pw zeros two.zvn").exitCode, 0);
  const std::string one = folder.Read("one.zvn");
  const std::string two = folder.Read("two.zvn");
  EXPECT_NE(one.substr(kSaltAt, 16), two.substr(kSaltAt, 16));
  std::size_t same = 0;
  // Both files have the same length because the content is the same, so each position after the
  // header is compared pairwise.
  for (std::size_t at = kHeader; at < one.size(); ++at) same += one[at] == two[at] ? 1 : 0;
  // The files hold 65570 bytes after the header, so about 256 equal bytes are expected by chance.
  // The limit of 1024 leaves room for that, but not for a shared keystream.
  EXPECT_LT(same, 65536U / 64);  // about 1 in 256 by chance
}

TEST(CliStrongTest, NamesFollowTheFormat) {
  struct NameCase {
    const char* source;
    const char* command;
    const char* output;
  };
  // Encrypting appends .zvn. Decrypting drops a .zvn ending in any letter case, but when that
  // would leave nothing, or when the name has no such ending, it prefixes 已解密_ instead. A leading
  // 已加密_ is kept either way.
  const NameCase cases[] = {
      {"report.pdf", "encrypt -s", "report.pdf.zvn"},
      {"已加密_report.pdf", "encrypt -s", "已加密_report.pdf.zvn"},
      {"report.pdf.zvn", "decrypt", "report.pdf"},
      {"A.ZVN", "decrypt", "A"},
      {".zvn", "decrypt", "已解密_.zvn"},
      {"strong.bin", "decrypt", "已解密_strong.bin"},
      {"已加密_x.zvn", "decrypt", "已加密_x"},
  };
  for (const NameCase& row : cases) {
    SCOPED_TRACE(std::string(row.command) + " " + row.source);
    CliFolder folder;
    folder.Write("pw", "secret\n");
    // A decrypt row needs a genuinely sealed file, so one is made under another name and copied to
    // the row's source name.
    if (std::string(row.command) == "decrypt") {
      folder.Write("plain", "content");
      ASSERT_EQ(folder.Run("encrypt -q -s -p pw plain sealed").exitCode, 0);
      folder.Write(row.source, folder.Read("sealed"));
    } else {
      folder.Write(row.source, "content");
    }
    const CliRun run = folder.Run(std::string(row.command) + " -q -p pw " + row.source);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    if (std::string(row.command) == "decrypt") {
      EXPECT_EQ(folder.Read(row.output), "content");
    } else {
      // Only the leading marker bytes are checked, since the rest of a sealed file differs on
      // every run.
      EXPECT_TRUE(folder.Read(row.output).starts_with("\xC1ZVN"));
    }
  }
}

TEST(CliStrongTest, StrongIsForEncryptingOnly) {
  CliFolder folder;
  // Exit code 1: the strong option is refused for decrypt and verify, and no password file or
  // input file exists.
  EXPECT_EQ(folder.Run("decrypt -s -p pw x.zvn").exitCode, 1);
  EXPECT_EQ(folder.Run("verify --strong -p pw x.zvn").exitCode, 1);
}

struct HostileCase {
  const char* name;
  std::function<void(std::string&)> change;
  int exitCode;
  const char* message;
};

// Flips only the lowest bit, so the byte always changes.
void Flip(std::string& bytes, std::size_t at) { bytes[at] = static_cast<char>(bytes[at] ^ 0x01); }

// 90 + 2 * 65553 = 131196 is where the final chunk starts; it holds the last 100 plain bytes and a
// 17-byte tag.
const std::size_t kFinalAt = kHeader + 2 * kChunk;  // the content: two full chunks and 100 bytes

// Expected exit codes in this table: 3 for a file not recognised as this format or made by a newer
// version; 4 when the header is well formed but the key check fails; 5 for tampering or a
// derivation cost outside the allowed range. Cost changes inside the range give 4, not 5.
const HostileCase kHostile[] = {
    {"MarkerChanged", [](std::string& b) { Flip(b, 0); }, 3, "指定文件不是加密文件！"},
    {"MarkerLastByteChanged", [](std::string& b) { Flip(b, 7); }, 3, "指定文件不是加密文件！"},
    {"ShorterThanTheMarker", [](std::string& b) { b.resize(5); }, 3, "指定文件不是加密文件！"},
    {"NewerVersion", [](std::string& b) { b[8] = 2; }, 3, "此文件由更新版本的Zorvanel生成，请用新版本打开！"},
    {"VersionZero", [](std::string& b) { b[8] = 0; }, 5, "文件已经被非法篡改！"},
    {"UnknownDerivation", [](std::string& b) { b[9] = 2; }, 3, "此文件由更新版本的Zorvanel生成，请用新版本打开！"},
    {"TooManyPasses", [](std::string& b) { PutU32(b, kPassesAt, 17); }, 5, "文件要求的密钥生成代价超出允许范围！"},
    {"NoPasses", [](std::string& b) { PutU32(b, kPassesAt, 0); }, 5, "文件要求的密钥生成代价超出允许范围！"},
    {"MoreThanAGibibyte", [](std::string& b) { PutU32(b, kMemoryAt, 1024 * 1024 + 1); }, 5,
     "文件要求的密钥生成代价超出允许范围！"},
    {"LessThanTheLeastMemory", [](std::string& b) { PutU32(b, kMemoryAt, 1); }, 5,
     "文件要求的密钥生成代价超出允许范围！"},
    {"PassesChangedWithinTheLimits", [](std::string& b) { PutU32(b, kPassesAt, 2); }, 4, "不正确的密码！"},
    {"MemoryChangedWithinTheLimits", [](std::string& b) { PutU32(b, kMemoryAt, 16384); }, 4, "不正确的密码！"},
    {"SaltChanged", [](std::string& b) { Flip(b, kSaltAt + 3); }, 4, "不正确的密码！"},
    {"KeyCheckChanged", [](std::string& b) { Flip(b, kCheckAt + 31); }, 4, "不正确的密码！"},
    {"StreamHeaderChanged", [](std::string& b) { Flip(b, kStreamHeaderAt + 5); }, 5, "文件已经被非法篡改！"},
    {"FirstChunkChanged", [](std::string& b) { Flip(b, kHeader + 1000); }, 5, "文件已经被非法篡改！"},
    {"FirstChunkTagChanged", [](std::string& b) { Flip(b, kHeader + kChunk - 1); }, 5, "文件已经被非法篡改！"},
    {"SecondChunkChanged", [](std::string& b) { Flip(b, kHeader + kChunk + 5); }, 5, "文件已经被非法篡改！"},
    {"FinalChunkChanged", [](std::string& b) { Flip(b, kFinalAt + 20); }, 5, "文件已经被非法篡改！"},
    {"FinalTagChanged", [](std::string& b) { Flip(b, b.size() - 1); }, 5, "文件已经被非法篡改！"},
    {"CutInTheHeader", [](std::string& b) { b.resize(50); }, 5, "文件已经被非法篡改！"},
    {"CutAfterTheHeader", [](std::string& b) { b.resize(kHeader); }, 5, "文件已经被非法篡改！"},
    {"CutAfterTheFirstChunk", [](std::string& b) { b.resize(kHeader + kChunk); }, 5, "文件已经被非法篡改！"},
    {"CutAfterTheSecondChunk", [](std::string& b) { b.resize(kFinalAt); }, 5, "文件已经被非法篡改！"},
    {"CutInTheFirstChunk", [](std::string& b) { b.resize(kHeader + 3000); }, 5, "文件已经被非法篡改！"},
    {"CutInTheFinalChunk", [](std::string& b) { b.resize(b.size() - 30); }, 5, "文件已经被非法篡改！"},
    {"ByteAfterTheEnd", [](std::string& b) { b.push_back('\0'); }, 5, "文件已经被非法篡改！"},
    {"ChunkAppended", [](std::string& b) { b += b.substr(kHeader + kChunk, kChunk); }, 5, "文件已经被非法篡改！"},
    {"ChunkRepeated", [](std::string& b) { b.insert(kFinalAt, b.substr(kHeader + kChunk, kChunk)); }, 5,
     "文件已经被非法篡改！"},
    {"ChunksSwapped",
     [](std::string& b) { b = b.substr(0, kHeader) + b.substr(kHeader + kChunk, kChunk) + b.substr(kHeader, kChunk) +
                              b.substr(kFinalAt); },
     5, "文件已经被非法篡改！"},
    {"FinalChunkDropped", [](std::string& b) { b.resize(kFinalAt); }, 5, "文件已经被非法篡改！"},
};

// SetUp seals a fresh good file for each parameter, so every case changes an untouched copy.
class CliStrongHostileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    folder.Write("pw", "secret\n");
    folder.Write("plain.bin", Content(2 * 65536 + 100));
    ASSERT_EQ(folder.Run("encrypt -q -s -p pw plain.bin good.zvn").exitCode, 0);
    std::string bytes = folder.Read("good.zvn");
    // 131196 + 117 = 131313; the offsets in the table hold only for this exact layout.
    ASSERT_EQ(bytes.size(), kFinalAt + 117);
    GetParam().change(bytes);
    folder.Write("bad.zvn", bytes);
  }
  CliFolder folder;
};

TEST_P(CliStrongHostileTest, IsRefusedWithItsCodeAndNothingWritten) {
  // All three commands must leave the folder unchanged, including the one with no TARGET, which
  // would otherwise name its output from bad.zvn.
  const testing::FolderSnapshot before = folder.Snapshot();
  for (const char* command : {"decrypt -p pw bad.zvn out.bin", "verify -p pw bad.zvn", "decrypt -p pw bad.zvn"}) {
    SCOPED_TRACE(command);
    const CliRun run = folder.Run(command);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.standardError, std::string(GetParam().message) + "\n");
    EXPECT_EQ(folder.Snapshot(), before);
  }
  // The stream case compares only the exit code and standard output; its error text is not
  // checked.
  const CliRun stream = folder.Run("decrypt -p pw - -", folder.Read("bad.zvn"));
  EXPECT_EQ(stream.exitCode, GetParam().exitCode);
  EXPECT_EQ(stream.standardOutput, "");
}

// gtest requires each parameter name to be unique and made only of letters, digits and
// underscores, and the names in kHostile meet that.
INSTANTIATE_TEST_SUITE_P(Cases, CliStrongHostileTest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& row) { return row.param.name; });

TEST(CliStrongTest, WrongPasswordIsRefusedAndNothingWritten) {
  CliFolder folder;
  folder.Write("pw", "secret\n");
  folder.Write("wrong", "Secret\n");
  folder.Write("plain.bin", Content(1000));
  ASSERT_EQ(folder.Run("encrypt -q -s -p pw plain.bin s.zvn").exitCode, 0);
  const testing::FolderSnapshot before = folder.Snapshot();
  // The wrong password differs only in the case of its first letter, yet it must still give exit
  // code 4 with no file created.
  const CliRun run = folder.Run("decrypt -p wrong s.zvn out.bin");
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(folder.Snapshot(), before);
}

// The same text whatever its encoding in the file: UTF-8 with or without a
// mark, UTF-16 with a mark; anything else is refused, asking for UTF-8.
TEST(CliStrongTest, PasswordFilesInUtf8OrUtf16WithAMark) {
  CliFolder folder;
  // All four encodings must yield the same password. The little-endian UTF-16 file ends in a
  // carriage return and line feed, while the big-endian one has no line end.
  folder.Write("utf8", "密码\n");
  folder.Write("utf8bom", "\xEF\xBB\xBF密码\r\n");
  folder.Write("utf16le", std::string("\xFF\xFE\xC6\x5B\x01\x78\r\0\n\0", 10));
  folder.Write("utf16be", std::string("\xFE\xFF\x5B\xC6\x78\x01", 6));
  // This file has no byte-order mark, and the test expects it to be refused rather than read as
  // some other encoding.
  folder.Write("gbk", "\xC3\xDC\xC2\xEB\n");
  folder.Write("plain.bin", Content(100));
  ASSERT_EQ(folder.Run("encrypt -q -s -p utf8 plain.bin s.zvn").exitCode, 0);
  for (const char* file : {"utf8bom", "utf16le", "utf16be"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(folder.Run(std::string("verify -q -p ") + file + " s.zvn").exitCode, 0);
  }
  // Both verify and encrypt refuse this password file with exit code 1, before any sealed file is
  // read or written.
  const CliRun refused = folder.Run("verify -p gbk s.zvn");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.standardError, "此文件需要UTF-8编码的密码：请把密码文件存为UTF-8！\n");
  EXPECT_EQ(folder.Run("encrypt -s -p gbk plain.bin t.zvn").exitCode, 1);
}

}  // namespace
}  // namespace zorvanel
