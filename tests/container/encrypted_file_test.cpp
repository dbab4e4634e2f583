/*
 * Exercises OpenEncryptedFile and the record helpers from the outside: each test opens files in a
 * TempFolder, writes through the cipher or reads bytes back, and compares them with streams built
 * by Joined, Int32Bytes and a separately run PageCipher. Open modes, share modes and bad arguments
 * are checked first. Then come the on-disk layout of the int32, text and block records, the
 * position-based enciphering with a plain prefix, and stored reads that bypass the cipher. The
 * last tests cover failures: bad block lengths, a closed file, and writes cut short by a file size
 * limit. The global operator new is replaced so that one test can record the largest allocation.
 */
#include "container/encrypted_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string_view>

#include "container/little_endian.h"
#include "support/reference_payload.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include "container/file_size_limit.h"
#endif

// Records the largest single allocation while switched on, to prove that a
// stored length never makes a reader allocate beyond what the file holds.
namespace {
// Atomic so that a flag set on the test thread is seen by whichever thread allocates. Only the
// ReadBlock length test switches it on, and only around that one call.
std::atomic<bool> gTrackAllocations{false};
// Largest requested size seen while tracking is on. The test stores zero before each case.
std::atomic<std::size_t> gLargestAllocation{0};
}  // namespace

// GCC cannot see that these replacements pair malloc with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Records the size before allocating. A request for zero bytes is passed to malloc as one byte,
// because malloc(0) may return null, and that would wrongly end in bad_alloc.
void* operator new(std::size_t size) {
  if (gTrackAllocations && size > gLargestAllocation) gLargestAllocation = size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Both deletes release with free, matching the malloc above. The sized form ignores the size.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace zorvanel {
namespace {

using namespace std::string_view_literals;
using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

constexpr std::string_view kPassword = "\xC3\xDC\xC2\xEB" "pass";  // "密码pass" in code page 936
// Written as the first record of a payload. With prefix 4 its four bytes are never enciphered, so
// they read back the same under any password.
constexpr std::int32_t kPayloadMagic = 20071217;
// Thirty-two characters. After the magic and this text the position is 4 + 32 = 36, the value the
// tests expect.
constexpr std::string_view kDigest = "0123456789abcdef0123456789abcdef";

// Copies every byte of the view, embedded zeros included when the view comes from an sv literal.
Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Little-endian by way of EncodeFixed32. Negative values go through the unsigned cast, so -2 gives
// FE FF FF FF.
Bytes Int32Bytes(std::int32_t value) {
  Bytes bytes(4);
  EncodeFixed32(bytes.data(), static_cast<std::uint32_t>(value));
  return bytes;
}

// Concatenates the parts in the order given.
Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Always opens with ShareMode::ReadWrite. The default prefix of 4 matches the one
// WriteThroughCipher and the reference PageCipher use.
std::unique_ptr<EncryptedFile> OpenFile(const std::string& path, OpenMode openMode, std::string_view password,
                                        std::int32_t plainPrefix = 4) {
  return OpenEncryptedFile(SystemFiles(), path, openMode, ShareMode::ReadWrite, password, plainPrefix);
}

// Writes plain bytes through the cipher of kPassword with prefix 4.
void WriteThroughCipher(const std::string& path, const Bytes& plain) {
  // CreateWrite truncates, so the file ends up holding exactly the enciphered form of plain. An
  // ASSERT failure here returns only from this helper, not from the calling test.
  auto file = OpenFile(path, OpenMode::CreateWrite, kPassword);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Write(plain));
  ASSERT_TRUE(file->Close());
}

// The behaviour each open mode must show, checked on both a missing and an existing file.
struct OpenModeCase {
  OpenMode openMode;
  bool createsMissing;
  bool truncates;
  bool reads;
  bool writes;
};

// Only CreateWrite truncates. The two "Always" modes create a missing file but keep an existing
// file's bytes.
constexpr OpenModeCase kOpenModes[] = {
    {OpenMode::ReadExisting, false, false, true, false},     {OpenMode::WriteExisting, false, false, false, true},
    {OpenMode::ReadWriteExisting, false, false, true, true}, {OpenMode::CreateWrite, true, true, false, true},
    {OpenMode::WriteAlways, true, false, false, true},       {OpenMode::ReadWriteAlways, true, false, true, true},
};

TEST(EncryptedFileTest, OpenModesOnExistingAndMissingFiles) {
  for (const OpenModeCase& mode : kOpenModes) {
    SCOPED_TRACE(static_cast<int>(mode.openMode));
    TempFolder folder;
    const std::string missing = folder.File("missing.bin");
    // An empty password means no cipher, so bytes on disk equal bytes written and can be compared
    // with plain text.
    auto created = OpenFile(missing, mode.openMode, "");
    EXPECT_EQ(created != nullptr, mode.createsMissing);
    if (created) {
      EXPECT_EQ(created->Size(), 0);
    }
    created.reset();
    // A mode that does not create must also leave no file behind after a failed open.
    EXPECT_EQ(folder.Names().size(), mode.createsMissing ? 1u : 0u);

    const std::string existing = folder.File("existing.bin");
    testing::WriteBytes(existing, BytesOf("hello world"));
    auto file = OpenFile(existing, mode.openMode, "");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetPosition(), 0);
    // Checked before anything is written, so any truncation must already have happened inside the
    // open.
    EXPECT_EQ(testing::ReadBytes(existing).size(), mode.truncates ? 0u : 11u) << "truncation happens at open";
    std::uint8_t first = 0;
    // A mode without read access must fail the read (no value) rather than report zero bytes.
    EXPECT_EQ(file->Read({&first, 1}).has_value(), mode.reads);
    // Rewinds, since a successful one-byte read left the position at 1.
    ASSERT_TRUE(file->Seek(0, Origin::Begin));
    const std::uint8_t mark = 'X';
    EXPECT_EQ(file->Write({&mark, 1}), mode.writes);
    file.reset();
    // Unwritten files keep all 11 bytes. A truncated file holds just "X". Otherwise "X" replaces
    // byte 0, giving "Xello world", which shows that writes start at position 0.
    const Bytes expected = !mode.writes ? BytesOf("hello world") : mode.truncates ? BytesOf("X") : BytesOf("Xello world");
    EXPECT_EQ(testing::ReadBytes(existing), expected) << "no mode appends";
  }
}

TEST(EncryptedFileTest, InvalidArgumentsOpenNothingAndTouchNothing) {
  struct Case {
    const char* name;
    bool emptyPath;
    int openMode;
    int shareMode;
  };
  // Open mode 4 and share mode 1 fill the slot that is not under test in each case, so only one
  // argument at a time is out of range.
  constexpr Case kCases[] = {
      {"empty path", true, 4, 1}, {"open mode 0", false, 0, 1}, {"open mode 7", false, 7, 1},
      {"share mode 0", false, 4, 0}, {"share mode 5", false, 4, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string existing = folder.File("existing.bin");
    testing::WriteBytes(existing, BytesOf("keep me"));
    const std::string path = c.emptyPath ? std::string() : existing;
    // Modes outside the enumerators can still arrive through a cast.
    const auto openMode = static_cast<OpenMode>(c.openMode);
    const auto shareMode = static_cast<ShareMode>(c.shareMode);
    // Tried on the existing file and again on a new name. Both must fail, leave "keep me" intact
    // and create no second file.
    EXPECT_EQ(OpenEncryptedFile(SystemFiles(), path, openMode, shareMode, kPassword, 4), nullptr);
    EXPECT_EQ(OpenEncryptedFile(SystemFiles(), c.emptyPath ? path : folder.File("new.bin"), openMode,
                                  shareMode, kPassword, 4),
              nullptr);
    EXPECT_EQ(testing::ReadBytes(existing), BytesOf("keep me"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"existing.bin"});
  }
}

TEST(EncryptedFileTest, ShareModeOneOpenersMeetShareModeFourRefuses) {
  TempFolder folder;
  const std::string path = folder.File("shared.bin");
  testing::WriteBytes(path, BytesOf("data"));
  {
    // ReadWriteAlways on an existing file does not truncate. Two openers that both pass
    // ShareMode::ReadWrite coexist.
    auto writer = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadWriteAlways, ShareMode::ReadWrite, kPassword, 4);
    auto reader = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::ReadWrite, kPassword, 4);
    EXPECT_NE(writer, nullptr);
    EXPECT_NE(reader, nullptr);
    // ShareMode::None is refused while other handles are open. Once the block closes them, the
    // same request succeeds.
    EXPECT_EQ(OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::None, kPassword, 4), nullptr);
  }
  auto alone = OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::None, kPassword, 4);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(OpenEncryptedFile(SystemFiles(), path, OpenMode::ReadExisting, ShareMode::ReadWrite, kPassword, 4), nullptr);
  // Refused while the exclusive handle is open. CreateWrite would truncate, so the refusal must
  // come before any truncation, which is checked below on POSIX.
  EXPECT_EQ(OpenEncryptedFile(SystemFiles(), path, OpenMode::CreateWrite, ShareMode::ReadWrite, kPassword, 4), nullptr);
#ifndef _WIN32
  // Windows refuses before it truncates too, but Wine, which runs the Windows
  // tests, truncates first.
  EXPECT_EQ(testing::ReadBytes(path), BytesOf("data")) << "a refused mode 4 truncates nothing";
#endif
}

// With no cipher the disk shows the raw encodings. An int32 is four little-endian bytes. Text is
// its bytes with no length or terminator, so empty text adds nothing. A block is a four-byte
// length followed by its bytes, so an empty block is 00 00 00 00.
TEST(EncryptedFileTest, EmptyPasswordStoresTheRecordEncodingsUnchanged) {
  TempFolder folder;
  const std::string path = folder.File("plain.bin");
  auto file = OpenFile(path, OpenMode::CreateWrite, "");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->cipher(), nullptr);
  ASSERT_TRUE(WriteInt32(*file, -2));
  ASSERT_TRUE(WriteText(*file, "abc"));
  ASSERT_TRUE(WriteText(*file, ""));
  ASSERT_TRUE(WriteBlock(*file, BytesOf("xyz")));
  ASSERT_TRUE(WriteBlock(*file, {}));
  ASSERT_TRUE(file->Close());
  EXPECT_EQ(testing::ReadBytes(path),
            Joined({{0xFE, 0xFF, 0xFF, 0xFF}, BytesOf("abc"), {3, 0, 0, 0}, BytesOf("xyz"), {0, 0, 0, 0}}));
}

// A content of a few MiB crosses the write scratch size and many pages.
TEST(EncryptedFileTest, PayloadRecordsAreEncipheredByPositionAfterAPlainMagic) {
  TempFolder folder;
  const std::string path = folder.File("payload.bin");
  // (5 << 20) / 2 + 12345 = 2633785 bytes: hundreds of pages, ending part-way through one.
  const Bytes content = testing::PatternBytes((5u << 20) / 2 + 12345, 3);
  // Kept to show that WriteBlock enciphers a copy and never the caller's buffer.
  const Bytes contentCopy = content;
  {
    auto file = OpenFile(path, OpenMode::CreateWrite, kPassword);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteInt32(*file, kPayloadMagic));
    ASSERT_TRUE(WriteText(*file, kDigest));
    ASSERT_TRUE(WriteBlock(*file, content));
    EXPECT_EQ(content, contentCopy) << "the caller's bytes are never enciphered in place";
    ASSERT_TRUE(file->Close());
  }
  // The plain stream in record order: magic, digest text, length word, content.
  Bytes expected = Joined({Int32Bytes(kPayloadMagic), BytesOf(kDigest),
                           Int32Bytes(static_cast<std::int32_t>(content.size())), content});
  const Bytes plain = expected;
  // Enciphering the whole stream from position 0 with prefix 4 must give exactly what the file
  // writes record by record.
  PageCipher(BytesOf(kPassword), 4).Transform(0, expected);
  const Bytes onDisk = testing::ReadBytes(path);
  // Prefix 4 leaves the first four bytes as written, while the digest text after them must differ
  // from plain.
  EXPECT_EQ(Bytes(onDisk.begin(), onDisk.begin() + 4), (Bytes{0x31, 0x43, 0x32, 0x01}));
  EXPECT_NE(Bytes(onDisk.begin() + 4, onDisk.begin() + 36), BytesOf(kDigest));
  // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print megabytes of bytes.
  EXPECT_TRUE(onDisk == expected) << "disk bytes are the plain stream transformed by position";

  auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
  ASSERT_NE(file, nullptr);
  std::int32_t magic = 0;
  ASSERT_TRUE(ReadInt32(*file, magic));
  EXPECT_EQ(magic, kPayloadMagic);
  // The digest has no terminator, so all 32 characters are read and the position moves from 4 to
  // 36.
  EXPECT_EQ(ReadText(*file, 32), kDigest);
  EXPECT_EQ(file->GetPosition(), 36);
  ByteBlock block;
  ASSERT_TRUE(ReadBlock(*file, block));
  EXPECT_TRUE(block == content);

  // Plain reads in uneven pieces, then once more after seeking back.
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass starts at 5000, inside page 1, so deciphering has to begin in the middle of
    // a page.
    ASSERT_TRUE(file->Seek(pass == 0 ? 0 : 5000, Origin::Begin));
    Bytes read;
    std::mt19937 random(pass);
    for (;;) {
      // Piece sizes from 1 to 70000 cross page edges at uneven points. The generator is seeded
      // with the pass number, so runs repeat exactly.
      Bytes piece(std::uniform_int_distribution<std::size_t>(1, 70000)(random));
      const auto count = file->Read(piece);
      ASSERT_TRUE(count.has_value());
      // Zero bytes read marks end of file and ends the loop. A missing value would be an error and
      // fails the assertion above.
      if (*count == 0) break;
      read.insert(read.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(*count));
    }
    EXPECT_TRUE(read == Bytes(plain.begin() + (pass == 0 ? 0 : 5000), plain.end()));
  }
}

// ReadStored and WriteStored move bytes as they are on disk, for callers that
// run the cipher themselves; the position follows them like any read or
// write, so ordinary reads and writes after them stay in step.
TEST(EncryptedFileTest, StoredReadsAndWritesPassBytesAsTheyAreOnDisk) {
  TempFolder folder;
  const std::string path = folder.File("stored.bin");
  constexpr std::size_t kSplit = 5000;
  // 3 * 4096 + 100 = 12388 bytes, reaching into a fourth page. The split at 5000 lies inside page
  // 1.
  const Bytes plain = testing::PatternBytes(3 * 4096 + 100, 5);
  Bytes stored = plain;
  PageCipher(BytesOf(kPassword), 4).Transform(0, stored);
  {
    auto file = OpenFile(path, OpenMode::CreateWrite, kPassword);
    ASSERT_NE(file, nullptr);
    // The first 5000 bytes go in already enciphered. The plain Write that follows is enciphered at
    // position 5000, so the file equals stored only if WriteStored advanced the position.
    ASSERT_TRUE(file->WriteStored(Bytes(stored.begin(), stored.begin() + kSplit)));
    EXPECT_EQ(file->GetPosition(), static_cast<std::int64_t>(kSplit));
    ASSERT_TRUE(file->Write(Bytes(plain.begin() + kSplit, plain.end())));
    ASSERT_TRUE(file->Close());
  }
  EXPECT_TRUE(testing::ReadBytes(path) == stored);

  auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
  ASSERT_NE(file, nullptr);
  Bytes head(kSplit);
  // Returns the disk bytes without deciphering, and the position moves to 5000 so the Read below
  // deciphers from the right place.
  const std::optional<std::size_t> headCount = file->ReadStored(head);
  ASSERT_TRUE(headCount.has_value());
  EXPECT_EQ(*headCount, kSplit);
  EXPECT_TRUE(head == Bytes(stored.begin(), stored.begin() + kSplit));
  Bytes rest(plain.size() - kSplit);
  const std::optional<std::size_t> restCount = file->Read(rest);
  ASSERT_TRUE(restCount.has_value());
  EXPECT_EQ(*restCount, rest.size());
  EXPECT_TRUE(rest == Bytes(plain.begin() + kSplit, plain.end()));
  file->Close();
  // After Close both stored operations refuse: ReadStored gives no value and WriteStored gives
  // false.
  EXPECT_FALSE(file->ReadStored(head).has_value());
  EXPECT_FALSE(file->WriteStored(head));
}

// A wrong password is not detected on open or on read. It simply produces other bytes, except in
// the plain prefix.
TEST(EncryptedFileTest, AnotherPasswordReadsOtherBytesWithoutError) {
  TempFolder folder;
  const std::string path = folder.File("payload.bin");
  const Bytes plain = Joined({Int32Bytes(kPayloadMagic), BytesOf(kDigest)});
  WriteThroughCipher(path, plain);
  auto file = OpenFile(path, OpenMode::ReadExisting, "other");
  ASSERT_NE(file, nullptr);
  Bytes read(plain.size());
  // Compares the optional count with the size, so the read must succeed and return every byte.
  ASSERT_EQ(file->Read(read), plain.size());
  EXPECT_EQ(Bytes(read.begin(), read.begin() + 4), Int32Bytes(kPayloadMagic));
  EXPECT_NE(read, plain);
}

// One ReadText case. The stored bytes are written after a four-byte magic, and reading starts at
// position 4.
struct ReadTextCase {
  const char* name;
  std::string_view stored;  // bytes from position 4 on
  std::int32_t count;
  std::string_view text;
  std::int64_t positionAfter;  // counted from position 4
};

// Zero and 0x1A end the text and stay unread. Byte 0xB0 and the following bytes, named lead bytes
// here, take the next byte whatever it is. In "lead byte then zero" the B0 is consumed but dropped
// because its pair is the zero (position 6, text "abcde"). In "lead byte last of count" the count
// of 3 ends on B0, which is kept alone. End of file ends the text without failing, and a count of
// zero or less reads nothing.
constexpr ReadTextCase kReadTextCases[] = {
    {"digest whole", kDigest, 32, kDigest, 32},
    {"zero ends the text", "ab\0cdef"sv, 32, "ab", 2},
    {"0x1A ends the text", "abc\x1A" "def"sv, 32, "abc", 3},
    {"zero first", "\0abc"sv, 32, "", 0},
    {"lead byte then zero", "abcde\xB0\0xyz"sv, 32, "abcde", 6},
    {"lead byte takes 0x1A", "\xB0\x1A" "x\0"sv, 32, "\xB0\x1A" "x", 3},
    {"lead byte takes a lead byte", "\xB0\xB1\xB2\0"sv, 32, "\xB0\xB1", 3},
    {"lead byte last of count", "ab\xB0\0"sv, 3, "ab\xB0", 3},
    {"count shorter than text", "abcdef", 4, "abcd", 4},
    {"ten bytes left", "0123456789", 32, "0123456789", 10},
    {"at end of file", "", 32, "", 0},
    {"count zero", "abcdef", 0, "", 0},
    {"count negative", "abcdef", -1, "", 0},
};

TEST(EncryptedFileTest, ReadTextStopsAtTerminatorsAndLeavesThemUnread) {
  for (const ReadTextCase& c : kReadTextCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("text.bin");
    WriteThroughCipher(path, Joined({Int32Bytes(kPayloadMagic), BytesOf(c.stored)}));
    auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
    ASSERT_NE(file, nullptr);
    // Position 4 is past the plain prefix, so every text byte comes through the cipher.
    ASSERT_TRUE(file->Seek(4, Origin::Begin));
    EXPECT_EQ(ReadText(*file, c.count), c.text);
    EXPECT_EQ(file->GetPosition(), 4 + c.positionAfter);
  }
}

TEST(EncryptedFileTest, ReadTextAfterATerminatorStartsAtIt) {
  TempFolder folder;
  const std::string path = folder.File("text.bin");
  WriteThroughCipher(path, Joined({Int32Bytes(kPayloadMagic), BytesOf("ab\0cd"sv)}));
  auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
  ASSERT_TRUE(file->Seek(4, Origin::Begin));
  EXPECT_EQ(ReadText(*file, 32), "ab");
  // The second read starts at the zero left unread, returns empty text and does not move past it,
  // so the position stays 4 + 2.
  EXPECT_EQ(ReadText(*file, 32), "");
  EXPECT_EQ(file->GetPosition(), 6);
}

TEST(EncryptedFileTest, ReadInt32WithThreeBytesLeftChangesNothing) {
  TempFolder folder;
  const std::string path = folder.File("short.bin");
  WriteThroughCipher(path, Joined({Int32Bytes(kPayloadMagic), {1, 2, 3}}));
  auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
  ASSERT_TRUE(file->Seek(4, Origin::Begin));
  // Preset to 77 to show that a failed read leaves the output alone.
  std::int32_t value = 77;
  EXPECT_FALSE(ReadInt32(*file, value));
  EXPECT_EQ(value, 77);
  // The failed read consumes nothing: the three bytes stay in place.
  EXPECT_EQ(file->GetPosition(), 4);
}

TEST(EncryptedFileTest, EmptyBlockIsFourBytesAndReadsBackEmpty) {
  TempFolder folder;
  const std::string path = folder.File("empty.bin");
  {
    auto file = OpenFile(path, OpenMode::CreateWrite, kPassword);
    ASSERT_TRUE(WriteBlock(*file, {}));
    EXPECT_EQ(file->GetPosition(), 4);
  }
  EXPECT_EQ(testing::ReadBytes(path).size(), 4u);
  auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
  // Preset to two bytes to show that a successful read of length zero clears the block.
  ByteBlock block{9, 9};
  EXPECT_TRUE(ReadBlock(*file, block));
  EXPECT_TRUE(block.empty());
}

TEST(EncryptedFileTest, ReadBlockRefusesBadLengthsWithoutAllocatingForThem) {
  struct Case {
    const char* name;
    Bytes stored;  // from position 4 on
  };
  // Each case has ten bytes after its length word. Length 11 is one more than is left, negative
  // lengths and INT32_MAX must be refused, and two bytes are too few for the length word itself.
  const Case cases[] = {
      {"one byte too long", Joined({Int32Bytes(11), Bytes(10, 7)})},
      {"negative", Joined({Int32Bytes(-1), Bytes(10, 7)})},
      {"most negative", Joined({Int32Bytes(INT32_MIN), Bytes(10, 7)})},
      {"largest", Joined({Int32Bytes(INT32_MAX), Bytes(10, 7)})},
      {"length cut short", {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("block.bin");
    WriteThroughCipher(path, Joined({Int32Bytes(kPayloadMagic), c.stored}));
    auto file = OpenFile(path, OpenMode::ReadExisting, kPassword);
    ASSERT_TRUE(file->Seek(4, Origin::Begin));
    ByteBlock block{1, 2, 3};
    gLargestAllocation = 0;
    // Tracking covers only the ReadBlock call, so allocations by the setup do not count.
    gTrackAllocations = true;
    const bool read = ReadBlock(*file, block);
    gTrackAllocations = false;
    EXPECT_FALSE(read);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(file->GetPosition(), 4) << "back at the length word";
    // Under 4096 bytes means nothing was sized from the stored length. INT32_MAX alone would have
    // asked for about 2 GiB.
    EXPECT_LT(gLargestAllocation.load(), 4096u);
  }
}

TEST(EncryptedFileTest, ClosedFileRefusesEveryOperation) {
  TempFolder folder;
  const std::string path = folder.File("closed.bin");
  WriteThroughCipher(path, Joined({Int32Bytes(kPayloadMagic), BytesOf(kDigest)}));
  const Bytes before = testing::ReadBytes(path);
  auto file = OpenFile(path, OpenMode::ReadWriteExisting, kPassword);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Seek(4, Origin::Begin));
  EXPECT_TRUE(file->Close());
  EXPECT_FALSE(file->IsOpen());
  // A second Close fails, since there is nothing left to close.
  EXPECT_FALSE(file->Close());

  std::int32_t value = 5;
  ByteBlock block{1};
  Bytes buffer(8);
  EXPECT_FALSE(WriteInt32(*file, 1));
  EXPECT_FALSE(WriteText(*file, "abc"));
  EXPECT_FALSE(WriteText(*file, ""));
  EXPECT_FALSE(WriteBlock(*file, buffer));
  EXPECT_FALSE(ReadInt32(*file, value));
  EXPECT_EQ(value, 5);
  // A closed file gives empty text, the same result as a terminator at once.
  EXPECT_EQ(ReadText(*file, 32), "");
  EXPECT_FALSE(ReadBlock(*file, block));
  EXPECT_FALSE(file->Read(buffer).has_value());
  EXPECT_FALSE(file->Write(buffer));
  EXPECT_FALSE(file->Seek(0, Origin::Begin));
  EXPECT_FALSE(file->Size().has_value());
  EXPECT_EQ(file->cipher(), nullptr);
  // None of the refused writes reached the disk.
  EXPECT_EQ(testing::ReadBytes(path), before);
}

#ifndef _WIN32
TEST(EncryptedFileTest, FailedRecordWriteReturnsToWhereItBegan) {
  TempFolder folder;
  const std::string path = folder.File("full.bin");
  auto file = OpenFile(path, OpenMode::CreateWrite, kPassword);
  ASSERT_NE(file, nullptr);
  {
    // The limit of 100 bytes makes the write that crosses it run short, as on a full disk. The
    // destructor restores the old limit before Close.
    testing::ScopedFileSizeLimit limit(100);
    ASSERT_TRUE(WriteInt32(*file, kPayloadMagic));
    ASSERT_TRUE(WriteText(*file, kDigest));
    // The block needs 4 + 200 bytes from position 36, past the limit. On failure the position
    // returns to 36, where the record began.
    EXPECT_FALSE(WriteBlock(*file, Bytes(200, 1)));
    EXPECT_EQ(file->GetPosition(), 36);
    ASSERT_TRUE(file->Seek(98, Origin::Begin));
    // Four bytes from 98 would end at 102, past 100, so the write fails and the position stays at
    // 98. The same happens for the text.
    EXPECT_FALSE(WriteInt32(*file, 1));
    EXPECT_EQ(file->GetPosition(), 98);
    EXPECT_FALSE(WriteText(*file, kDigest));
    EXPECT_EQ(file->GetPosition(), 98);
  }
  // Close still reports failure after the earlier short writes.
  EXPECT_FALSE(file->Close()) << "a failed write means not everything reached the disk";
  // Bytes that reached the disk before a failure are not removed, so the file stops at the
  // 100-byte limit.
  EXPECT_EQ(testing::ReadBytes(path).size(), 100u) << "what was written stays";
}
#endif

}  // namespace
}  // namespace zorvanel
