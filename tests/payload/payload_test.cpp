/*
 * Round-trips payloads through an encrypted file and checks how damaged files are classified.
 * Content is written in three ways: header then whole content, header then streamed content, or
 * writePayload for both. The written files must be byte-identical. Each file is read back three
 * ways: ReadWholeContent, readContent after readMagic and checkPassword, and readContent after
 * readHeader. All three must give the same PayloadCheck and content. The file is 72 header bytes
 * plus the content. A flipped or missing byte is judged by where it falls: offsets 0–3 give
 * NotEncrypted, 4–35 give WrongPassword, and 36 onward give ContentTampered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/reference_payload.h"
#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "payload/payload_writer.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr std::string_view kPassword = "correct horse";

// Every test file is created with kPayloadPlainPrefix, matching what ReadPayload passes when
// opening.
std::unique_ptr<EncryptedFile> OpenForWriting(const std::string& path, std::string_view password = kPassword) {
  return OpenEncryptedFile(SystemFiles(), path, OpenMode::CreateWrite, ShareMode::ReadWrite, password, kPayloadPlainPrefix);
}

// The header stores DigestText of the password, then the content follows in one write. An ASSERT
// failing here ends only this helper; the calling test carries on and fails at its own checks.
void WriteInMemory(const std::string& path, const std::vector<std::uint8_t>& content,
                   std::string_view password = kPassword) {
  auto file = OpenForWriting(path, password);
  ASSERT_TRUE(file);
  PayloadWriter writer(*file);
  ASSERT_TRUE(writer.writeHeader(DigestText(password)));
  ASSERT_TRUE(WriteWholeContent(*file, content));
  ASSERT_TRUE(file->Close());
}

// Same header as WriteInMemory, but the content is streamed from a file opened read-only, with no
// progress listener.
void WriteStreamed(const std::string& path, const std::string& sourcePath, std::string_view password = kPassword) {
  auto file = OpenForWriting(path, password);
  ASSERT_TRUE(file);
  auto source = SystemFiles().Open(sourcePath, Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  ASSERT_TRUE(source);
  PayloadWriter writer(*file);
  ASSERT_TRUE(writer.writeHeader(DigestText(password)));
  ASSERT_EQ(writer.streamContent(*source, nullptr), StreamResult::Written);
  ASSERT_TRUE(file->Close());
}

// Collects what the streaming reader hands over.
class CollectingSink : public ContentSink {
 public:
  // Appends every piece and returns true so reading goes on.
  bool Accept(std::span<const std::uint8_t> bytes) override {
    content.insert(content.end(), bytes.begin(), bytes.end());
    return true;
  }
  // Drops what was collected so far, so after a restart only the last pass remains in content.
  bool Restart() override {
    content.clear();
    ++restarts;
    return true;
  }
  std::vector<std::uint8_t> content;
  int restarts = 0;
};

struct ReadResult {
  PayloadCheck check;
  ByteBlock content;
};

// HeaderInOneRead: readHeader instead of readMagic and checkPassword, then streamed.
enum class ContentRead { InMemory, Streamed, HeaderInOneRead };

// Any refusal to open the file is reported as NotEncrypted. Each header step returns its first
// non-Good verdict with empty content, so content is filled only after the header passed.
ReadResult ReadPayload(const std::string& path, ContentRead how, std::string_view password = kPassword) {
  auto file = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::ReadWrite, password, kPayloadPlainPrefix);
  if (!file) return {PayloadCheck::NotEncrypted, {}};
  PayloadReader reader(*file);
  if (how == ContentRead::HeaderInOneRead) {
    if (auto check = reader.readHeader(password); check != PayloadCheck::Good) return {check, {}};
  } else {
    if (auto check = reader.readMagic(); check != PayloadCheck::Good) return {check, {}};
    if (auto check = reader.checkPassword(password); check != PayloadCheck::Good) return {check, {}};
  }
  ReadResult result{PayloadCheck::Good, {}};
  if (how == ContentRead::InMemory) {
    result.check = ReadWholeContent(*file, result.content);
  } else {
    CollectingSink sink;
    result.check = reader.readContent(sink, nullptr);
    result.content = sink.content;
  }
  return result;
}

// Runs all three read paths on one file; content is compared only when given, so the damage tables
// check just the verdict.
void ExpectEveryRead(const std::string& path, PayloadCheck expected, const ByteBlock* content = nullptr) {
  for (ContentRead how : {ContentRead::InMemory, ContentRead::Streamed, ContentRead::HeaderInOneRead}) {
    SCOPED_TRACE(how == ContentRead::InMemory ? "in memory" : how == ContentRead::Streamed ? "streamed" : "header in one read");
    const ReadResult result = ReadPayload(path, how);
    EXPECT_EQ(result.check, expected);
    if (content != nullptr) {
      EXPECT_EQ(result.content, *content);
    }
  }
}

// With no content the file is the header alone: 72 bytes, starting with the fixed four-byte
// marker.
TEST(PayloadTest, EmptyContentIsExactly72BytesAndReadsBackEmpty) {
  TempFolder folder;
  const std::string path = folder.File("empty.enc");
  WriteInMemory(path, {});
  const auto bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 72u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<std::uint8_t>{0x31, 0x43, 0x32, 0x01}));
  const ByteBlock empty;
  ExpectEveryRead(path, PayloadCheck::Good, &empty);
}

// Sizes 4023, 4024 and 4025 make the file end at 72 + size = 4095, 4096 and 4097 bytes; the
// largest size exceeds a streaming chunk. Each size gets its own pattern seed.
TEST(PayloadTest, ContentRoundTripsAcrossPageAndChunkBoundaries) {
  TempFolder folder;
  // File positions 4095/4096/4097 and a content longer than one streaming chunk.
  for (std::size_t size : {1u, 4023u, 4024u, 4025u, 8192u, (1u << 20) + 4099u}) {
    SCOPED_TRACE(size);
    const ByteBlock content = PatternBytes(size, static_cast<std::uint32_t>(size));
    const std::string path = folder.File("file.enc");
    WriteInMemory(path, content);
    // The content is stored without padding: the file is exactly 72 + size bytes.
    EXPECT_EQ(ReadBytes(path).size(), 72 + size);
    ExpectEveryRead(path, PayloadCheck::Good, &content);
  }
}

// The whole payload through writePayload: in one write up to one chunk of
// content, streamed beyond it; the same bytes either way.
void WriteWhole(const std::string& path, const std::string& sourcePath, ProgressListener* progress = nullptr) {
  // writePayload writes the header and content in one call, and contentDigest must then equal the
  // digest of the source bytes.
  auto file = OpenForWriting(path);
  ASSERT_TRUE(file);
  auto source = SystemFiles().Open(sourcePath, Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  ASSERT_TRUE(source);
  PayloadWriter writer(*file);
  ASSERT_EQ(writer.writePayload(DigestText(kPassword), *source, progress), StreamResult::Written);
  EXPECT_EQ(writer.contentDigest(), DigestText(ReadBytes(sourcePath)));
  ASSERT_TRUE(file->Close());
}

TEST(PayloadTest, StreamedContentGivesTheSameBytesAsInMemory) {
  TempFolder folder;
  // Around the first page's end and the one-chunk limit of writing in one.
  for (std::size_t size : {0u, 1u, 4023u, 4024u, 4025u, (1u << 20) - 1u, 1u << 20, (1u << 20) + 1u,
                           (2u << 20) + 17u}) {
    SCOPED_TRACE(size);
    const ByteBlock content = PatternBytes(size, 7);
    WriteBytes(folder.File("source"), content);
    WriteInMemory(folder.File("memory.enc"), content);
    WriteStreamed(folder.File("streamed.enc"), folder.File("source"));
    WriteWhole(folder.File("whole.enc"), folder.File("source"));
    EXPECT_EQ(ReadBytes(folder.File("streamed.enc")), ReadBytes(folder.File("memory.enc")));
    EXPECT_EQ(ReadBytes(folder.File("whole.enc")), ReadBytes(folder.File("memory.enc")));
  }
}

TEST(PayloadTest, WholePayloadReportsProgressAndRefusesASourceLongerThanItsSize) {
  TempFolder folder;
  const ByteBlock content = PatternBytes(5000, 3);
  WriteBytes(folder.File("source"), content);
  // Records every (done, total) pair reported; the 5000-byte source fits in one write, so just the
  // start and the end are expected.
  struct Recorder : ProgressListener {
    void Advanced(std::int64_t done, std::int64_t total) override { calls.emplace_back(done, total); }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  } progress;
  WriteWhole(folder.File("file.enc"), folder.File("source"), &progress);
  EXPECT_EQ(progress.calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 5000}, {5000, 5000}}));

  // A source that grew after its size was taken: stored cut short, it would
  // pass for encrypted whole.
  auto file = OpenForWriting(folder.File("grown.enc"));
  auto source = SystemFiles().Open(folder.File("source"), Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  // Wraps the real 5000-byte source but reports a Size of 100 and Position 0, and refuses writes.
  // Reading goes on past the claimed size, and writePayload must answer SourceReadFailed instead
  // of storing a cut-short copy.
  struct Longer final : File {
    explicit Longer(File& inner) : inner_(inner) {}
    std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override { return inner_.Read(buffer); }
    bool Write(std::span<const std::uint8_t>) override { return false; }
    bool Seek(std::int64_t offset, Origin origin) override { return inner_.Seek(offset, origin); }
    std::optional<std::int64_t> Position() const override { return std::int64_t{0}; }
    std::optional<std::int64_t> Size() override { return std::int64_t{100}; }
    bool Close() override { return inner_.Close(); }
    File& inner_;
  } longer(*source);
  PayloadWriter writer(*file);
  EXPECT_EQ(writer.writePayload(DigestText(kPassword), longer, nullptr), StreamResult::SourceReadFailed);
}

// Output depends only on content and password: two writes match byte for byte, while another
// password changes the bytes.
TEST(PayloadTest, SameInputsGiveTheSameBytes) {
  TempFolder folder;
  const ByteBlock content = PatternBytes(5000, 3);
  WriteInMemory(folder.File("a.enc"), content);
  WriteInMemory(folder.File("b.enc"), content);
  EXPECT_EQ(ReadBytes(folder.File("a.enc")), ReadBytes(folder.File("b.enc")));
  WriteInMemory(folder.File("c.enc"), content, "another password");
  EXPECT_NE(ReadBytes(folder.File("a.enc")), ReadBytes(folder.File("c.enc")));
}

struct ChangedByte {
  std::size_t offset;
  PayloadCheck expected;
};

constexpr std::size_t kContentSize = 100;
// Offsets cover both ends of each field: 0 and 3 of the marker, 4 and 35 of the password part, 36
// and 67, 68 and 71, then the first and last content byte (72 + 100 − 1 = 171).
constexpr ChangedByte kChangedBytes[] = {
    {0, PayloadCheck::NotEncrypted},     {3, PayloadCheck::NotEncrypted},
    {4, PayloadCheck::WrongPassword},    {20, PayloadCheck::WrongPassword},
    {35, PayloadCheck::WrongPassword},   {36, PayloadCheck::ContentTampered},
    {67, PayloadCheck::ContentTampered}, {68, PayloadCheck::ContentTampered},
    {71, PayloadCheck::ContentTampered}, {72, PayloadCheck::ContentTampered},
    {72 + kContentSize - 1, PayloadCheck::ContentTampered},
};

// Three masks flip the low bit, the high bit and every bit. Each case starts again from the
// untouched copy, so exactly one byte differs from the written file.
TEST(PayloadTest, ChangedByteIsToldApartByWhereItIs) {
  TempFolder folder;
  const std::string path = folder.File("file.enc");
  WriteInMemory(path, PatternBytes(kContentSize, 11));
  const auto original = ReadBytes(path);
  for (const ChangedByte& row : kChangedBytes) {
    for (int flip : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(::testing::Message() << "offset " << row.offset << " xor " << flip);
      auto changed = original;
      changed[row.offset] ^= static_cast<std::uint8_t>(flip);
      WriteBytes(path, changed);
      ExpectEveryRead(path, row.expected);
    }
  }
}

struct Truncation {
  std::size_t length;
  PayloadCheck expected;
};

// A file cut to length ends inside the field that length falls in, and is judged as a changed byte
// there would be.
constexpr Truncation kTruncations[] = {
    {0, PayloadCheck::NotEncrypted},     {3, PayloadCheck::NotEncrypted},
    {4, PayloadCheck::WrongPassword},    {35, PayloadCheck::WrongPassword},
    {36, PayloadCheck::ContentTampered}, {67, PayloadCheck::ContentTampered},
    {68, PayloadCheck::ContentTampered}, {71, PayloadCheck::ContentTampered},
    {72, PayloadCheck::ContentTampered}, {72 + kContentSize - 1, PayloadCheck::ContentTampered},
};

TEST(PayloadTest, FileCutShortIsToldApartByTheFieldItEndsIn) {
  TempFolder folder;
  const std::string path = folder.File("file.enc");
  WriteInMemory(path, PatternBytes(kContentSize, 12));
  const auto original = ReadBytes(path);
  for (const Truncation& row : kTruncations) {
    SCOPED_TRACE(row.length);
    WriteBytes(path, std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<long>(row.length)));
    ExpectEveryRead(path, row.expected);
  }
}

// A 100-byte content cut to 68 or 71 bytes is ContentTampered. With empty content the same cuts at
// 68, 70 and 71 read as Good and empty, because the empty digest and an unreadable block agree.
TEST(PayloadTest, EmptyContentCutInItsLengthWordStillReadsAsEmpty) {
  // The stored digest is that of the empty content, and an unreadable block
  // counts as empty: the two agree.
  TempFolder folder;
  const std::string path = folder.File("empty.enc");
  WriteInMemory(path, {});
  const auto original = ReadBytes(path);
  const ByteBlock empty;
  for (std::size_t length : {68u, 70u, 71u}) {
    SCOPED_TRACE(length);
    WriteBytes(path, std::vector<std::uint8_t>(original.begin(), original.begin() + static_cast<long>(length)));
    ExpectEveryRead(path, PayloadCheck::Good, &empty);
  }
}

// Rewrites the field at kContentLengthPosition to 5 through the encrypted handle, so it claims
// bytes the file does not hold. The block closes the file before it is read back, and the reads
// still give Good and empty content.
TEST(PayloadTest, LengthWordBeyondTheFileOfAnEmptyContentReadsAsEmpty) {
  TempFolder folder;
  const std::string path = folder.File("empty.enc");
  WriteInMemory(path, {});
  {
    auto file = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadWriteExisting, ShareMode::ReadWrite, kPassword, kPayloadPlainPrefix);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Seek(kContentLengthPosition, Origin::Begin));
    ASSERT_TRUE(WriteInt32(*file, 5));
    ASSERT_TRUE(file->Close());
  }
  const ByteBlock empty;
  ExpectEveryRead(path, PayloadCheck::Good, &empty);
}

// Seven extra bytes after the content are not read: every path returns exactly the 300 written
// bytes with Good.
TEST(PayloadTest, BytesAppendedAfterTheContentAreIgnored) {
  TempFolder folder;
  const std::string path = folder.File("file.enc");
  const ByteBlock content = PatternBytes(300, 5);
  WriteInMemory(path, content);
  auto bytes = ReadBytes(path);
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7});
  WriteBytes(path, bytes);
  ExpectEveryRead(path, PayloadCheck::Good, &content);
}

// The marker does not depend on the password, so a password differing only in one letter's case,
// or made of raw bytes, gets past NotEncrypted and fails as WrongPassword.
TEST(PayloadTest, AnotherPasswordPassesTheMarkerAndFailsThePassword) {
  TempFolder folder;
  const std::string path = folder.File("file.enc");
  WriteInMemory(path, PatternBytes(10, 1));
  EXPECT_EQ(ReadPayload(path, ContentRead::InMemory, "Correct horse").check, PayloadCheck::WrongPassword);
  EXPECT_EQ(ReadPayload(path, ContentRead::InMemory, "\xc3\xdc\xc2\xeb").check, PayloadCheck::WrongPassword);
}

// An 11-byte text file fails at the marker, so the password never comes into it.
TEST(PayloadTest, ForeignFileIsNotEncryptedWhateverThePassword) {
  TempFolder folder;
  const std::string path = folder.File("plain.txt");
  WriteBytes(path, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  EXPECT_EQ(ReadPayload(path, ContentRead::InMemory).check, PayloadCheck::NotEncrypted);
  EXPECT_EQ(ReadPayload(path, ContentRead::InMemory, "x").check, PayloadCheck::NotEncrypted);
}

// Raises only a–f and leaves every other character as it is.
std::string UpperCase(std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'f') character = static_cast<char>(character - 'a' + 'A');
  }
  return text;
}

// Stored digests are compared with their case intact. An upper-cased password digest gives
// WrongPassword. An upper-cased content digest, written by hand with WriteText and WriteBlock
// after a good header, gives ContentTampered.
TEST(PayloadTest, UpperCaseStoredDigestsNeverMatch) {
  TempFolder folder;
  const ByteBlock content = PatternBytes(64, 9);
  const std::string upperPassword = folder.File("upper-password.enc");
  {
    auto file = OpenForWriting(upperPassword);
    PayloadWriter writer(*file);
    ASSERT_TRUE(writer.writeHeader(UpperCase(DigestText(kPassword))));
    ASSERT_TRUE(WriteWholeContent(*file, content));
    ASSERT_TRUE(file->Close());
  }
  ExpectEveryRead(upperPassword, PayloadCheck::WrongPassword);

  const std::string upperContent = folder.File("upper-content.enc");
  {
    auto file = OpenForWriting(upperContent);
    PayloadWriter writer(*file);
    ASSERT_TRUE(writer.writeHeader(DigestText(kPassword)));
    ASSERT_TRUE(WriteText(*file, UpperCase(DigestText(content))));
    ASSERT_TRUE(WriteBlock(*file, content));
    ASSERT_TRUE(file->Close());
  }
  ExpectEveryRead(upperContent, PayloadCheck::ContentTampered);
}

// The sink refuses the first piece; readContent reports that as ContentTampered, not as success.
TEST(PayloadTest, SinkThatRefusesStopsTheReadAsTampered) {
  TempFolder folder;
  const std::string path = folder.File("file.enc");
  WriteInMemory(path, PatternBytes(100, 2));
  struct RefusingSink : ContentSink {
    bool Accept(std::span<const std::uint8_t>) override { return false; }
    bool Restart() override { return true; }
  } sink;
  auto file = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::ReadWrite, kPassword, kPayloadPlainPrefix);
  PayloadReader reader(*file);
  ASSERT_EQ(reader.readMagic(), PayloadCheck::Good);
  ASSERT_EQ(reader.checkPassword(kPassword), PayloadCheck::Good);
  EXPECT_EQ(reader.readContent(sink, nullptr), PayloadCheck::ContentTampered);
}

// 1 << 31 is 2147483648 bytes, 2 GiB. The sparse file lets the size check run without disk space.
// streamContent must answer TooLarge and leave the position at kContentDigestPosition, so nothing
// follows the header.
TEST(PayloadTest, StreamingRefusesASourceOf2GiBBeforeWritingContent) {
  TempFolder folder;
  const std::string source = folder.File("huge");
  WriteBytes(source, {});
  std::filesystem::resize_file(source, std::uintmax_t{1} << 31);  // sparse: no disk space used
  auto file = OpenForWriting(folder.File("huge.enc"));
  auto input = SystemFiles().Open(source, Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  PayloadWriter writer(*file);
  ASSERT_TRUE(writer.writeHeader(DigestText(kPassword)));
  EXPECT_EQ(writer.streamContent(*input, nullptr), StreamResult::TooLarge);
  EXPECT_EQ(file->GetPosition(), kContentDigestPosition);
}

// The source is (3 << 20) + 5 = 3145733 bytes, enough for several chunks. Progress must start at
// (0, total), end at (total, total), and include both.
TEST(PayloadTest, StreamingReportsProgressFromZeroToTheTotal) {
  TempFolder folder;
  const ByteBlock content = PatternBytes((3u << 20) + 5u, 4);
  WriteBytes(folder.File("source"), content);
  struct Recorder : ProgressListener {
    void Advanced(std::int64_t done, std::int64_t total) override { calls.emplace_back(done, total); }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  } progress;
  auto file = OpenForWriting(folder.File("file.enc"));
  auto input = SystemFiles().Open(folder.File("source"), Access::Read, Disposition::OpenExisting, Share::ReadOnly);
  PayloadWriter writer(*file);
  ASSERT_TRUE(writer.writeHeader(DigestText(kPassword)));
  ASSERT_EQ(writer.streamContent(*input, &progress), StreamResult::Written);
  const auto total = static_cast<std::int64_t>(content.size());
  ASSERT_GE(progress.calls.size(), 2u);
  EXPECT_EQ(progress.calls.front(), std::make_pair(std::int64_t{0}, total));
  EXPECT_EQ(progress.calls.back(), std::make_pair(total, total));
}

}  // namespace
}  // namespace zorvanel
