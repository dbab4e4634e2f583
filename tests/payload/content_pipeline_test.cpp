#include "payload/content_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <chrono>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;

constexpr std::int64_t kHeader = 72;  // where the content starts in an encrypted file
constexpr std::int64_t kChunk = kContentChunkSize;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Reads from memory in uneven pieces, keeps what it is given, and records
// what the pipeline asked of it.
class RecordingStages : public ContentStages {
 public:
  explicit RecordingStages(std::vector<std::uint8_t> input) : input_(std::move(input)) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> chunk) override {
    MaybePause();
    if (readsBeforeFailure_ && reads_ == *readsBeforeFailure_) return std::nullopt;
    ++reads_;
    const std::size_t count = std::min({chunk.size(), kReadPiece, input_.size() - readAt_});
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(readAt_), count, chunk.begin());
    readAt_ += count;
    return count;
  }
  bool Deliver(std::span<const std::uint8_t> chunk) override {
    MaybePause();
    if (deliveriesBeforeFailure_ && deliveries_ == *deliveriesBeforeFailure_) return false;
    ++deliveries_;
    deliveredSizes.push_back(chunk.size());
    delivered.insert(delivered.end(), chunk.begin(), chunk.end());
    return true;
  }
  void Digested(std::int64_t done) override {
    MaybePause();
    if (throwAfterDigesting_ && done >= *throwAfterDigesting_) throw std::runtime_error("digest listener failed");
    digestedProgress.push_back(done);
  }
  bool StopRequested() override { return stopAfter_ && digestedProgress.back() >= *stopAfter_; }

  // Makes some reads, digest steps and deliveries stall for a moment, chosen by the seed,
  // so that the two threads meet the ring in ever different orders.
  void PauseNowAndThen(unsigned seed) { pauses_.emplace(seed); }
  void FailReadAfter(int reads) { readsBeforeFailure_ = reads; }
  void FailDeliveryAfter(int deliveries) { deliveriesBeforeFailure_ = deliveries; }
  void ThrowAfterDigesting(std::int64_t bytes) { throwAfterDigesting_ = bytes; }
  void StopAfterDigesting(std::int64_t bytes) { stopAfter_ = bytes; }
  [[nodiscard]] std::size_t bytesRead() const { return readAt_; }

  std::vector<std::uint8_t> delivered;
  std::vector<std::size_t> deliveredSizes;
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
  std::optional<std::int64_t> throwAfterDigesting_;
  std::optional<std::int64_t> stopAfter_;
  std::optional<std::mt19937> pauses_;  // drawn from by both threads, under pausesMutex_
  std::mutex pausesMutex_;

  void MaybePause() {
    if (!pauses_) return;
    std::unique_lock lock(pausesMutex_);
    const unsigned draw = (*pauses_)() % 8;
    lock.unlock();
    if (draw == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (draw == 1) std::this_thread::yield();
  }
};

struct LengthCase {
  const char* name;
  std::int64_t length;
};

// Empty, inside the first chunk, exactly the first chunk, one byte into the
// second, and more chunks than the ring has slots.
constexpr LengthCase kLengths[] = {
    {"Empty", 0},
    {"OneByte", 1},
    {"WholeFirstChunk", kChunk - kHeader},
    {"OneByteIntoSecondChunk", kChunk - kHeader + 1},
    {"ThreeAndAHalfChunks", 3 * kChunk + kChunk / 2},
    {"MoreChunksThanSlots", 11 * kChunk + 4321},
};

class ContentPipelineLengthTest : public ::testing::TestWithParam<LengthCase> {};

// Both directions against the cipher itself: enciphering delivers what
// Transform makes of the plain bytes, deciphering gives the plain bytes back,
// and the digest is of the plain bytes either way.
TEST_P(ContentPipelineLengthTest, DeliversTheTransformAndDigestsThePlainBytes) {
  const std::int64_t length = GetParam().length;
  const PageCipher cipher(Bytes("pipeline"), 4);
  const std::vector<std::uint8_t> plain = PatternBytes(static_cast<std::size_t>(length), 11);
  std::vector<std::uint8_t> enciphered = plain;
  if (length > 0) cipher.Transform(kHeader, enciphered);

  struct Direction {
    const char* name;
    CipherDirection direction;
    const std::vector<std::uint8_t>& input;
    const std::vector<std::uint8_t>& output;
  };
  for (const Direction& way : {Direction{"encipher", CipherDirection::Encipher, plain, enciphered},
                               Direction{"decipher", CipherDirection::Decipher, enciphered, plain}}) {
    SCOPED_TRACE(way.name);
    RecordingStages stages(way.input);
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, way.direction, {&cipher, kHeader, length}, digest), PipelineResult::Done);
    EXPECT_EQ(stages.delivered, way.output);
    EXPECT_EQ(digest.Final(), Md5Of(plain));
    if (length > 0) {
      ASSERT_FALSE(stages.digestedProgress.empty());
      EXPECT_EQ(stages.digestedProgress.back(), length);
      EXPECT_TRUE(std::is_sorted(stages.digestedProgress.begin(), stages.digestedProgress.end()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ContentPipelineLengthTest, ::testing::ValuesIn(kLengths),
                         [](const auto& lengthInfo) { return std::string(lengthInfo.param.name); });

// Reading, digest, cipher and output run at uneven speeds from run to run;
// whatever order the two threads meet in, every chunk comes out right.
TEST(ContentPipelineTest, UnevenTimingNeverMixesUpTheChunksOfTheRing) {
  constexpr std::int64_t kLength = 3 * kContentChunksInFlight * kChunk + 777;
  const PageCipher cipher(Bytes("uneven"), 4);
  const std::vector<std::uint8_t> plain = PatternBytes(static_cast<std::size_t>(kLength), 9);
  std::vector<std::uint8_t> enciphered = plain;
  cipher.Transform(kHeader, enciphered);
  const Md5Digest plainDigest = Md5Of(plain);
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    for (const CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
      const bool enciphering = direction == CipherDirection::Encipher;
      RecordingStages stages(enciphering ? plain : enciphered);
      stages.PauseNowAndThen(seed);
      Md5 digest;
      ASSERT_EQ(RunContentPipeline(stages, direction, {&cipher, kHeader, kLength}, digest), PipelineResult::Done);
      ASSERT_TRUE(stages.delivered == (enciphering ? enciphered : plain));
      ASSERT_EQ(digest.Final(), plainDigest);
    }
  }
}

TEST(ContentPipelineTest, WithoutACipherBytesPassUnchanged) {
  const std::vector<std::uint8_t> input = PatternBytes(static_cast<std::size_t>(3 * kChunk), 8);
  const PageCipher inactive(Bytes(""), 4);
  for (const PageCipher* cipher : {static_cast<const PageCipher*>(nullptr), &inactive}) {
    RecordingStages stages(input);
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, CipherDirection::Decipher, {cipher, kHeader, 3 * kChunk}, digest),
              PipelineResult::Done);
    EXPECT_EQ(stages.delivered, input);
    EXPECT_EQ(digest.Final(), Md5Of(input));
  }
}

// The cipher works fastest on whole pages and the disk on large aligned
// writes: after the first chunk every chunk starts on a chunk boundary of the file.
TEST(ContentPipelineTest, LaterChunksStartOnChunkBoundariesOfTheFile) {
  constexpr std::int64_t kLength = 5 * kChunk;
  RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 2));
  Md5 digest;
  ASSERT_EQ(RunContentPipeline(stages, CipherDirection::Encipher, {nullptr, kHeader, kLength}, digest),
            PipelineResult::Done);
  const std::vector<std::size_t> expected = {kChunk - kHeader, kChunk, kChunk, kChunk, kChunk, kHeader};
  EXPECT_EQ(stages.deliveredSizes, expected);
}

TEST(ContentPipelineTest, FailedReadStopsWithWhatCameBeforeIt) {
  constexpr std::int64_t kLength = 12 * kChunk;
  const std::vector<std::uint8_t> input = PatternBytes(static_cast<std::size_t>(kLength), 4);
  RecordingStages stages(input);
  stages.FailReadAfter(20);
  Md5 digest;
  EXPECT_EQ(RunContentPipeline(stages, CipherDirection::Encipher, {nullptr, kHeader, kLength}, digest),
            PipelineResult::ReadFailed);
  EXPECT_LE(stages.delivered.size(), stages.bytesRead());
  EXPECT_TRUE(std::equal(stages.delivered.begin(), stages.delivered.end(), input.begin()));
}

TEST(ContentPipelineTest, InputShorterThanTheLengthIsAFailedRead) {
  const std::vector<std::uint8_t> input = PatternBytes(static_cast<std::size_t>(2 * kChunk), 5);
  const PageCipher cipher(Bytes("short"), 4);
  for (const std::int64_t claimed : {std::int64_t{100}, 4 * kChunk}) {
    SCOPED_TRACE(claimed);
    RecordingStages stages(std::vector<std::uint8_t>(input.begin(), input.begin() + claimed / 2));
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, CipherDirection::Decipher, {&cipher, kHeader, claimed}, digest),
              PipelineResult::ReadFailed);
  }
}

TEST(ContentPipelineTest, RefusedDeliveryStopsReadingAndDelivering) {
  constexpr std::int64_t kLength = 40 * kChunk;
  const PageCipher cipher(Bytes("refused"), 4);
  RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 6));
  stages.FailDeliveryAfter(2);
  Md5 digest;
  EXPECT_EQ(RunContentPipeline(stages, CipherDirection::Decipher, {&cipher, kHeader, kLength}, digest),
            PipelineResult::DeliverFailed);
  EXPECT_EQ(stages.delivered.size(), static_cast<std::size_t>(2 * kChunk - kHeader));
  // Reading runs ahead by at most the ring of buffers, never to the end.
  EXPECT_LT(stages.bytesRead(), static_cast<std::size_t>(kLength) / 2);
}

// A stop asked for as progress is reported (the user cancelled) ends the
// pipeline there, in either direction: nothing more is digested, and reading
// has run ahead by no more than the ring.
TEST(ContentPipelineTest, StopRequestedEndsItWhereItWas) {
  constexpr std::int64_t kLength = 40 * kChunk;
  const PageCipher cipher(Bytes("stopped"), 4);
  for (const CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
    RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 8));
    stages.PauseNowAndThen(3);
    stages.StopAfterDigesting(3 * kChunk);
    Md5 digest;
    EXPECT_EQ(RunContentPipeline(stages, direction, {&cipher, kHeader, kLength}, digest), PipelineResult::Stopped);
    ASSERT_FALSE(stages.digestedProgress.empty());
    EXPECT_GE(stages.digestedProgress.back(), 3 * kChunk);
    EXPECT_LT(stages.digestedProgress.back(), 4 * kChunk);
    EXPECT_LT(stages.bytesRead(), static_cast<std::size_t>(kLength) / 2);
  }
}

// A throw on the caller's thread (from a stage it calls) leaves the pipeline
// with the helper thread stopped and joined: the exception reaches the caller
// instead of ending the process.
TEST(ContentPipelineTest, ThrowOnTheCallersThreadStopsTheHelperAndPropagates) {
  constexpr std::int64_t kLength = 20 * kChunk;
  const PageCipher cipher(Bytes("throw"), 4);
  for (const CipherDirection direction : {CipherDirection::Encipher, CipherDirection::Decipher}) {
    RecordingStages stages(PatternBytes(static_cast<std::size_t>(kLength), 8));
    stages.ThrowAfterDigesting(3 * kChunk);
    Md5 digest;
    EXPECT_THROW((void)RunContentPipeline(stages, direction, {&cipher, kHeader, kLength}, digest), std::runtime_error);
    EXPECT_LT(stages.bytesRead(), static_cast<std::size_t>(kLength));
  }
}

}  // namespace
}  // namespace zorvanel
