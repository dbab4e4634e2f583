/*
 * Tests RunContentPipeline by driving it with RecordingStages. RecordingStages serves the input
 * from memory in pieces smaller than a chunk, masks bytes by their content offset when asked to
 * decipher, and records every offset, delivered byte and progress value it sees. A parameterized
 * test checks that every byte is delivered and digested in order in both digest modes, for lengths
 * around chunk boundaries and beyond the ring. Single tests check that decipher offsets are
 * page-aligned, and that a failed or short read or a refused delivery stops the run with the
 * matching result.
 */
#include "jobs/content_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;

// The length cases subtract this from a chunk, so a content of kChunk - 72 bytes fills the file's
// first chunk exactly and one byte more spills into the second.
constexpr std::size_t kHeader = 72;  // where the content starts in an encrypted file
constexpr std::int64_t kChunk = static_cast<std::int64_t>(kContentChunkSize);

// The stand-in for a cipher: each byte changes by its content offset.
std::uint8_t Mask(std::int64_t offset) { return static_cast<std::uint8_t>(offset * 31 + 7); }

// Reads from memory in uneven pieces, deciphers with Mask, keeps what it is
// given, and records what the pipeline asked of it.
class RecordingStages : public ContentStages {
 public:
  explicit RecordingStages(std::vector<std::uint8_t> input) : input_(std::move(input)) {}

  // Once the set number of reads has passed, it fails without counting, so every later call fails
  // too. Otherwise it hands out at most kReadPiece bytes, fewer near the end, and 0 once the input
  // is drained: with 100 bytes left it returns 100, then 0.
  std::optional<std::size_t> Read(std::span<std::uint8_t> chunk) override {
    if (readsBeforeFailure_ && reads_ == *readsBeforeFailure_) return std::nullopt;
    ++reads_;
    const std::size_t count = std::min({chunk.size(), kReadPiece, input_.size() - readAt_});
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(readAt_), count, chunk.begin());
    readAt_ += count;
    return count;
  }
  // XORs with a mask of the absolute content offset, so bytes deciphered under a wrong offset
  // never match Deciphered(input). The offset is recorded first for the page-boundary test.
  void Decipher(std::int64_t offset, std::span<std::uint8_t> chunk) override {
    decipherOffsets.push_back(offset);
    for (std::size_t k = 0; k < chunk.size(); ++k) chunk[k] ^= Mask(offset + static_cast<std::int64_t>(k));
  }
  // A refused delivery is neither counted nor kept, so delivered holds exactly the bytes of the
  // accepted calls.
  bool Deliver(std::span<const std::uint8_t> chunk) override {
    if (deliveriesBeforeFailure_ && deliveries_ == *deliveriesBeforeFailure_) return false;
    ++deliveries_;
    delivered.insert(delivered.end(), chunk.begin(), chunk.end());
    return true;
  }
  void Digested(std::int64_t done) override { digestedProgress.push_back(done); }

  void FailReadAfter(int reads) { readsBeforeFailure_ = reads; }
  void FailDeliveryAfter(int deliveries) { deliveriesBeforeFailure_ = deliveries; }
  [[nodiscard]] std::size_t bytesRead() const { return readAt_; }

  std::vector<std::int64_t> decipherOffsets;
  std::vector<std::uint8_t> delivered;
  std::vector<std::int64_t> digestedProgress;

 private:
  // Less than a chunk, so a chunk takes several reads.
  static constexpr std::size_t kReadPiece = 300 * 1024;
  std::vector<std::uint8_t> input_;
  std::size_t readAt_ = 0;
  int reads_ = 0;
  int deliveries_ = 0;
  std::optional<int> readsBeforeFailure_;
  std::optional<int> deliveriesBeforeFailure_;
};

// Gives the expected output of deciphering the whole content in one pass. The mask index is 0 at
// the first content byte, not at the file's start, so the header is not counted.
std::vector<std::uint8_t> Deciphered(std::vector<std::uint8_t> bytes) {
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] ^= Mask(static_cast<std::int64_t>(k));
  return bytes;
}

struct LengthCase {
  const char* name;
  std::int64_t length;
};

// Empty, inside the first chunk, exactly the first chunk, one byte into the
// second, and more chunks than the ring has slots.
constexpr LengthCase kLengths[] = {
    {"Empty", 0},
    {"OneByte", 1},
    {"WholeFirstChunk", kChunk - static_cast<std::int64_t>(kHeader)},
    {"OneByteIntoSecondChunk", kChunk - static_cast<std::int64_t>(kHeader) + 1},
    {"ThreeAndAHalfChunks", 3 * kChunk + kChunk / 2},
    {"MoreChunksThanSlots", 11 * kChunk + 4321},
};

class ContentPipelineLengthTest : public ::testing::TestWithParam<LengthCase> {};

// With DigestOf::ReadBytes, the delivered bytes and the digest must equal the input unmasked; in
// the other mode both must equal the masked bytes. Progress must end at the full length and never
// go back. An empty content may report no progress at all.
TEST_P(ContentPipelineLengthTest, DeliversAndDigestsEveryByteInOrder) {
  const auto length = static_cast<std::size_t>(GetParam().length);
  const std::vector<std::uint8_t> input = PatternBytes(length, 11);
  for (const DigestOf digestOf : {DigestOf::ReadBytes, DigestOf::DecipheredBytes}) {
    SCOPED_TRACE(digestOf == DigestOf::ReadBytes ? "read bytes" : "deciphered bytes");
    const std::vector<std::uint8_t> expected = digestOf == DigestOf::ReadBytes ? input : Deciphered(input);
    RecordingStages stages(input);
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, digestOf, GetParam().length, kHeader, digest), PipelineResult::Done);
    EXPECT_EQ(stages.delivered, expected);
    EXPECT_EQ(digest.Final(), Md5Of(expected));
    if (length > 0) {
      ASSERT_FALSE(stages.digestedProgress.empty());
      EXPECT_EQ(stages.digestedProgress.back(), GetParam().length);
      EXPECT_TRUE(std::is_sorted(stages.digestedProgress.begin(), stages.digestedProgress.end()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ContentPipelineLengthTest, ::testing::ValuesIn(kLengths),
                         [](const auto& lengthInfo) { return std::string(lengthInfo.param.name); });

// The cipher works fastest on whole pages: after the first chunk every chunk
// must start on a page boundary of the file.
TEST(ContentPipelineTest, LaterChunksStartOnPageBoundariesOfTheFile) {
  constexpr std::int64_t kLength = 5 * kChunk;
  RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 2));
  Md5 digest;
  ASSERT_EQ(RunContentPipeline(stages, DigestOf::DecipheredBytes, kLength, kHeader, digest), PipelineResult::Done);
  ASSERT_GT(stages.decipherOffsets.size(), 2u);
  EXPECT_EQ(stages.decipherOffsets.front(), 0);
  for (std::size_t k = 1; k < stages.decipherOffsets.size(); ++k) {
    SCOPED_TRACE(k);
    // Decipher offsets count from the content start, and adding the header gives the file offset.
    // For example, content offset 4024 is file offset 4096 and passes.
    EXPECT_EQ((stages.decipherOffsets[k] + static_cast<std::int64_t>(kHeader)) % 4096, 0);
    EXPECT_GT(stages.decipherOffsets[k], stages.decipherOffsets[k - 1]);
  }
}

TEST(ContentPipelineTest, FailedReadStopsWithWhatCameBeforeIt) {
  constexpr std::int64_t kLength = 12 * kChunk;
  const std::vector<std::uint8_t> input = PatternBytes(static_cast<std::size_t>(kLength), 4);
  RecordingStages stages(input);
  stages.FailReadAfter(20);
  Md5 digest;
  EXPECT_EQ(RunContentPipeline(stages, DigestOf::ReadBytes, kLength, kHeader, digest), PipelineResult::ReadFailed);
  // After 20 reads every read fails. Whatever was delivered before that must be a prefix of the
  // input and cannot exceed what was read.
  EXPECT_LE(stages.delivered.size(), stages.bytesRead());
  EXPECT_TRUE(std::equal(stages.delivered.begin(), stages.delivered.end(), input.begin()));
}

TEST(ContentPipelineTest, InputShorterThanTheLengthIsAFailedRead) {
  const std::vector<std::uint8_t> input = PatternBytes(3 * kContentChunkSize, 5);
  for (const std::int64_t claimed : {std::int64_t{100}, 4 * kChunk}) {
    SCOPED_TRACE(claimed);
    // The input holds half the claimed length, e.g. 50 bytes for a claim of 100, so Read returns 0
    // early. The pipeline must report that as ReadFailed, not Done.
    RecordingStages stages(std::vector<std::uint8_t>(input.begin(), input.begin() + claimed / 2));
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, DigestOf::DecipheredBytes, claimed, kHeader, digest),
              PipelineResult::ReadFailed);
  }
}

TEST(ContentPipelineTest, RefusedDeliveryStopsReadingAndDelivering) {
  constexpr std::int64_t kLength = 40 * kChunk;
  RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 6));
  stages.FailDeliveryAfter(2);
  Md5 digest;
  EXPECT_EQ(RunContentPipeline(stages, DigestOf::ReadBytes, kLength, kHeader, digest),
            PipelineResult::DeliverFailed);
  // Two accepted deliveries make two chunks less the header. So each delivery is one chunk of the
  // file, and the first is shortened by the header.
  EXPECT_EQ(stages.delivered.size(), 2 * kContentChunkSize - kHeader);
  // Reading runs ahead by at most the ring of buffers, never to the end.
  EXPECT_LT(stages.bytesRead(), static_cast<std::size_t>(kLength) / 2);
}

}  // namespace
}  // namespace zorvanel
