/*
 * Checks the RC4 routines (key schedule, keystream xor and discard) against published keystream
 * excerpts, three short text vectors and, off Windows, OpenSSL's RC4 used as an oracle. Each test
 * runs the same order of calls: schedule a key into a state, optionally discard some keystream,
 * then xor bytes with what follows. Further tests pin edge rules: discarding zero or a negative
 * count changes nothing, an empty key yields the identity permutation with i and j reset, and only
 * the first 256 key bytes matter.
 */
#include "container/rc4.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/temp_folder.h"

#ifndef _WIN32
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>
#endif

namespace zorvanel {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Xoring a zero-filled buffer leaves exactly the keystream, since 0 ^ k is k, so the result can be
// compared with raw keystream tables.
std::vector<std::uint8_t> Keystream(std::span<const std::uint8_t> key, std::size_t count) {
  Rc4State state;
  Rc4KeySchedule(key, state);
  std::vector<std::uint8_t> stream(count);
  Rc4Xor(stream, state);
  return stream;
}

struct KeystreamRow {
  std::size_t offset;
  std::array<std::uint8_t, 16> bytes;
};

// RFC 6229, the 40-bit key 0x0102030405: keystream excerpts by offset.
constexpr KeystreamRow kRfc6229Key40[] = {
    {0x0000, {0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27, 0xcc, 0xc3, 0x52, 0x4a, 0x0a, 0x11, 0x18, 0xa8}},
    {0x0010, {0x69, 0x82, 0x94, 0x4f, 0x18, 0xfc, 0x82, 0xd5, 0x89, 0xc4, 0x03, 0xa4, 0x7a, 0x0d, 0x09, 0x19}},
    {0x00f0, {0x28, 0xcb, 0x11, 0x32, 0xc9, 0x6c, 0xe2, 0x86, 0x42, 0x1d, 0xca, 0xad, 0xb8, 0xb6, 0x9e, 0xae}},
    {0x0100, {0x1c, 0xfc, 0xf6, 0x2b, 0x03, 0xed, 0xdb, 0x64, 0x1d, 0x77, 0xdf, 0xcf, 0x7f, 0x8d, 0x8c, 0x93}},
    {0x05f0, {0x32, 0x94, 0xf7, 0x44, 0xd8, 0xf9, 0x79, 0x05, 0x07, 0xe7, 0x0f, 0x62, 0xe5, 0xbb, 0xce, 0xea}},
    {0x0ff0, {0x06, 0x83, 0x26, 0xa2, 0x11, 0x84, 0x16, 0xd2, 0x1f, 0x9d, 0x04, 0xb2, 0xcd, 0x1c, 0xa0, 0x50}},
    {0x1000, {0xff, 0x25, 0xb5, 0x89, 0x95, 0x99, 0x67, 0x07, 0xe5, 0x1f, 0xbd, 0xf0, 0x8b, 0x34, 0xd8, 0x75}},
};

TEST(Rc4Test, Rfc6229KeystreamOfA40BitKey) {
  const std::uint8_t key[] = {0x01, 0x02, 0x03, 0x04, 0x05};
  // 0x1010 bytes reach the last row, which starts at 0x1000 and runs 16 bytes.
  const auto stream = Keystream(key, 0x1010);
  for (const KeystreamRow& row : kRfc6229Key40) {
    SCOPED_TRACE(row.offset);
    EXPECT_TRUE(std::equal(row.bytes.begin(), row.bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(row.offset)));
  }
}

TEST(Rc4Test, DiscardThenXorContinuesTheSameKeystream) {
  const std::uint8_t key[] = {0x01, 0x02, 0x03, 0x04, 0x05};
  Rc4State state;
  Rc4KeySchedule(key, state);
  // Skipping 0x0ff0 bytes lands on the sixth row; the 32 bytes xored next must be that row and
  // then the row at 0x1000, because the two are contiguous in the stream.
  Rc4Discard(0x0ff0, state);
  std::array<std::uint8_t, 32> stream{};
  Rc4Xor(stream, state);
  EXPECT_TRUE(std::equal(kRfc6229Key40[5].bytes.begin(), kRfc6229Key40[5].bytes.end(), stream.begin()));
  EXPECT_TRUE(std::equal(kRfc6229Key40[6].bytes.begin(), kRfc6229Key40[6].bytes.end(), stream.begin() + 16));

  // A copy of the state, so that a zero discard and a negative discard can both be shown to leave
  // the permutation, i and j unchanged.
  Rc4State untouched = state;
  Rc4Discard(0, state);
  Rc4Discard(-5, state);
  EXPECT_EQ(state.permutation, untouched.permutation);
  EXPECT_EQ(state.i, untouched.i);
  EXPECT_EQ(state.j, untouched.j);
}

TEST(Rc4Test, ClassicTextVectors) {
  struct Case {
    std::string_view key, plain;
    std::vector<std::uint8_t> cipher;
  };
  const Case cases[] = {
      {"Key", "Plaintext", {0xbb, 0xf3, 0x16, 0xe8, 0xd9, 0x40, 0xaf, 0x0a, 0xd3}},
      {"Wiki", "pedia", {0x10, 0x21, 0xbf, 0x04, 0x20}},
      {"Secret", "Attack at dawn", {0x45, 0xa0, 0x1f, 0x64, 0x5f, 0xc3, 0x5b, 0x38, 0x35, 0x52, 0x54, 0x4b, 0x9b, 0xf5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Rc4State state;
    Rc4KeySchedule(BytesOf(c.key), state);
    auto text = BytesOf(c.plain);
    Rc4Xor(text, state);
    EXPECT_EQ(text, c.cipher);
  }
}

TEST(Rc4Test, EmptyKeyLeavesTheIdentityPermutation) {
  Rc4State state;
  // Non-zero i and j show that the key schedule resets them instead of leaving them as they were.
  state.i = 9;
  state.j = 7;
  Rc4KeySchedule({}, state);
  for (std::size_t k = 0; k < state.permutation.size(); ++k) ASSERT_EQ(state.permutation[k], k);
  EXPECT_EQ(state.i, 0);
  EXPECT_EQ(state.j, 0);
}

TEST(Rc4Test, OnlyTheFirst256KeyBytesCount) {
  auto longKey = testing::PatternBytes(300, 3);
  auto sameStart = longKey;
  // Indices 256 and 299 lie past the first 256 key bytes (0 to 255), so the keystream must stay
  // the same; flipping index 255 must change it.
  sameStart[299] ^= 0xFF;
  sameStart[256] ^= 0xFF;
  EXPECT_EQ(Keystream(longKey, 64), Keystream(sameStart, 64));
  sameStart[255] ^= 0xFF;
  EXPECT_NE(Keystream(longKey, 64), Keystream(sameStart, 64));
}

#ifndef _WIN32
TEST(Rc4Test, AgreesWithOpenSslForKeysOfManyLengths) {
  for (const std::size_t keyLength : {1u, 2u, 5u, 16u, 40u, 255u, 256u}) {
    SCOPED_TRACE(keyLength);
    const auto key = testing::PatternBytes(keyLength, static_cast<std::uint32_t>(keyLength));
    RC4_KEY oracle;
    RC4_set_key(&oracle, static_cast<int>(keyLength), key.data());
    std::vector<std::uint8_t> expected(5000);
    // OpenSSL xors the zeroed buffer in place, giving raw keystream comparable with Keystream's
    // output.
    RC4(&oracle, expected.size(), expected.data(), expected.data());
    EXPECT_EQ(Keystream(key, expected.size()), expected);
  }
}
#endif

}  // namespace
}  // namespace zorvanel
