/*
 * Checks PageCipher and PageCursor against a reference cipher written from the per-byte definition
 * on top of its own plain RC4. In the reference, page p's word is bytes 4p to 4p+3 of RC4 keyed
 * with the password. The page key is that word, the 32-character key digest, and the word XORed
 * with p, and byte x is XORed with output byte 36 + x mod 4096 of RC4 under its page's key. The
 * tests compare fixed and random ranges, splits in any order, cursor calls that jump back and
 * forth, page words, the key layout and digest, passwords longer than 256 bytes, and the inactive
 * and negative-prefix cases.
 */
#include "container/page_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "container/digest_text.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// A deliberately plain RC4, written apart from the one under test.
class ReferenceRc4 {
 public:
  // Key scheduling. The key must not be empty, because each step reads key[n % key.size()].
  explicit ReferenceRc4(const Bytes& key) {
    for (int k = 0; k < 256; ++k) s_[k] = static_cast<std::uint8_t>(k);
    int j = 0;
    for (int n = 0; n < 256; ++n) {
      j = (j + s_[n] + key[n % key.size()]) % 256;
      std::swap(s_[n], s_[j]);
    }
  }
  // One output byte: advance i, add s[i] to j, swap, and return s at the sum of the two entries.
  std::uint8_t Next() {
    i_ = (i_ + 1) % 256;
    j_ = (j_ + s_[i_]) % 256;
    std::swap(s_[i_], s_[j_]);
    return s_[(s_[i_] + s_[j_]) % 256];
  }

 private:
  std::uint8_t s_[256];
  int i_ = 0;
  int j_ = 0;
};

// The key digest by its three written steps: hex text, swap neighbours, reverse.
std::string ReferenceKeyDigest(const Bytes& password) {
  // The MD5 of the password as 32 lowercase hex characters.
  std::string text = DigestText(std::span<const std::uint8_t>(password));
  // Swapping each pair and then reversing the whole text gives the hex of the digest bytes in
  // reverse order. For example "9001" becomes "0910" and then "0190".
  for (std::size_t k = 0; k + 1 < text.size(); k += 2) std::swap(text[k], text[k + 1]);
  std::reverse(text.begin(), text.end());
  return text;
}

// The keystream by its per-byte definition: byte x >= plainPrefix is XORed
// with output byte 36 + x mod 4096 of RC4 keyed with the page key of x div 4096.
class ReferenceCipher {
 public:
  explicit ReferenceCipher(Bytes password) : password_(std::move(password)), digest_(ReferenceKeyDigest(password_)) {}

  // Starts a fresh RC4 each call and keeps only the last four of 4 * page + 4 outputs. Page 2 uses
  // bytes 8 to 11, read little-endian.
  std::uint32_t PageWord(std::int64_t page) {
    ReferenceRc4 rc4(password_);
    std::uint8_t word[4];
    for (std::int64_t k = 0; k < 4 * page + 4; ++k) {
      const std::uint8_t out = rc4.Next();
      if (k >= 4 * page) word[k - 4 * page] = out;
    }
    return word[0] | word[1] << 8 | word[2] << 16 | static_cast<std::uint32_t>(word[3]) << 24;
  }

  void Transform(std::int32_t plainPrefix, std::int64_t position, Bytes& buffer) {
    for (std::size_t k = 0; k < buffer.size(); ++k) {
      const std::int64_t x = position + static_cast<std::int64_t>(k);
      // Bytes below the prefix pass unchanged. A negative prefix counts as 0.
      if (x < std::max(plainPrefix, 0)) continue;
      // Byte x of the file uses page x / 4096. The first 36 outputs of each page stream are
      // skipped.
      buffer[k] ^= PageStream(x / 4096)[36 + x % 4096];
    }
  }

 private:
  // Each page's stream is built once and kept in the map, so later lookups of the same page reuse
  // it.
  const Bytes& PageStream(std::int64_t page) {
    auto found = pages_.find(page);
    if (found != pages_.end()) return found->second;
    const std::uint32_t word = PageWord(page);
    const std::uint32_t mixed = word ^ static_cast<std::uint32_t>(page);
    Bytes key;
    for (int shift = 0; shift < 32; shift += 8) key.push_back(static_cast<std::uint8_t>(word >> shift));
    key.insert(key.end(), digest_.begin(), digest_.end());
    // The key is 4 + 32 + 4 = 40 bytes. The tail is the word XORed with the page number, so it
    // differs from the head on every page except 0.
    for (int shift = 0; shift < 32; shift += 8) key.push_back(static_cast<std::uint8_t>(mixed >> shift));
    ReferenceRc4 rc4(key);
    // 36 + 4096 bytes covers the highest index used, 36 + 4095.
    Bytes stream(36 + 4096);
    for (auto& byte : stream) byte = rc4.Next();
    return pages_.emplace(page, std::move(stream)).first->second;
  }

  Bytes password_;
  std::string digest_;
  std::map<std::int64_t, Bytes> pages_;
};

struct Password {
  const char* name;
  Bytes bytes;
};

// The 300-byte password is longer than the 256 steps of key scheduling. The third has bytes above
// 0x7F.
std::vector<Password> Passwords() {
  return {
      {"one byte", BytesOf("k")},
      {"300 bytes", testing::PatternBytes(300, 11)},
      // "密码abc" in code page 936.
      {"code page 936", BytesOf("\xC3\xDC\xC2\xEB" "abc")},
  };
}

struct Range {
  std::int64_t position;
  std::size_t length;
  std::int32_t plainPrefix;
};

constexpr Range kRanges[] = {
    {0, 10, 4},             // prefix bytes stay, byte 4 uses output byte 40 of page 0
    {0, 4, 4},              // wholly inside the prefix
    {2, 10, 4},             // starts inside the prefix
    {0, 100, 0},
    {0, 100, -7},           // a negative prefix acts as 0
    {4095, 1, 4},           // last byte of page 0
    {4095, 2, 4},           // two pages from one word pair
    {4094, 3, 0},
    {4096, 1, 0},           // first byte of page 1
    {4097, 4095, 4},
    {0, 3 * 4096 + 5, 4},
    {8191, 4098, 4},
    {123456, 10000, 4},
    {40000, 1, 4},
};

// Runs every password over every range. Applying the transform a second time must restore the
// plain bytes, since it is an XOR with the keystream.
TEST(PageCipherTest, MatchesThePerByteDefinition) {
  for (const Password& password : Passwords()) {
    ReferenceCipher reference(password.bytes);
    for (const Range& range : kRanges) {
      SCOPED_TRACE(std::string(password.name) + " at " + std::to_string(range.position) + " length " +
                   std::to_string(range.length) + " prefix " + std::to_string(range.plainPrefix));
      const PageCipher cipher(password.bytes, range.plainPrefix);
      // Data is seeded from the position, so each range has its own bytes.
      const Bytes plain = testing::PatternBytes(range.length, static_cast<std::uint32_t>(range.position));
      Bytes expected = plain;
      reference.Transform(range.plainPrefix, range.position, expected);
      Bytes actual = plain;
      cipher.Transform(range.position, actual);
      ASSERT_EQ(actual, expected);
      cipher.Transform(range.position, actual);
      EXPECT_EQ(actual, plain) << "twice must give the bytes back";
    }
  }
}

// Forty random ranges within the first six pages, with a fixed seed so any failure repeats.
TEST(PageCipherTest, MatchesThePerByteDefinitionOverRandomRanges) {
  const Password password = Passwords()[2];
  ReferenceCipher reference(password.bytes);
  const PageCipher cipher(password.bytes, 4);
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    const std::int64_t position = std::uniform_int_distribution<std::int64_t>(0, 6 * 4096)(random);
    const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 9000)(random);
    SCOPED_TRACE(std::to_string(position) + " length " + std::to_string(length));
    Bytes expected = testing::PatternBytes(length, static_cast<std::uint32_t>(round));
    Bytes actual = expected;
    reference.Transform(4, position, expected);
    cipher.Transform(position, actual);
    ASSERT_EQ(actual, expected);
  }
}

TEST(PageCipherTest, WholeEqualsByteByByteEqualsSplitAtEveryOffset) {
  const Password password = Passwords()[1];
  const PageCipher cipher(password.bytes, 4);
  // One range over the end of the prefix, one over the 4095/4096/4097 and
  // 8191/8192 page edges.
  for (const Range& range : {Range{0, 64, 4}, Range{4000, 4300, 4}}) {
    SCOPED_TRACE(range.position);
    const Bytes plain = testing::PatternBytes(range.length, 5);
    Bytes whole = plain;
    cipher.Transform(range.position, whole);

    Bytes byteByByte = plain;
    for (std::size_t k = 0; k < byteByByte.size(); ++k) {
      // One-byte calls at successive positions must build the same result as one call over the
      // whole range.
      cipher.Transform(range.position + static_cast<std::int64_t>(k), std::span(byteByByte).subspan(k, 1));
    }
    ASSERT_EQ(byteByByte, whole);

    for (std::size_t split = 0; split <= plain.size(); ++split) {
      Bytes pieces = plain;
      const std::span<std::uint8_t> all(pieces);
      // The second piece first: order must not matter either.
      cipher.Transform(range.position + static_cast<std::int64_t>(split), all.subspan(split));
      cipher.Transform(range.position, all.first(split));
      ASSERT_EQ(pieces, whole) << "split at " << split;
    }
  }
}

// The calls first go forward with gaps, then jump back, repeat a range and end with one long range
// from 0. The cursor must match the stateless cipher in each case.
TEST(PageCipherTest, CursorMatchesTransformForwardBackwardAndRepeated) {
  const Password password = Passwords()[0];
  const PageCipher cipher(password.bytes, 4);
  PageCursor cursor(cipher);
  struct Call {
    std::int64_t position;
    std::size_t length;
  };
  const Call calls[] = {
      {0, 3},      {3, 5000},  {5003, 4096}, {9099, 1},    {9100, 20000}, {50000, 10},  // forward, gaps
      {4000, 200}, {4000, 200}, {100, 1},     {4095, 2},    {4094, 1},     {70000, 9000}, {0, 70000},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(std::to_string(call.position) + " length " + std::to_string(call.length));
    Bytes expected = testing::PatternBytes(call.length, 9);
    Bytes actual = expected;
    cipher.Transform(call.position, expected);
    cursor.Transform(call.position, actual);
    ASSERT_EQ(actual, expected);
  }
}

TEST(PageCipherTest, PageWordsAreFourPasswordKeystreamBytesPerPage) {
  const Password password = Passwords()[2];
  ReferenceCipher reference(password.bytes);
  const PageCipher cipher(password.bytes, 4);
  PageCursor cursor(cipher);
  // The page order repeats and goes backwards, as with 3, 3 and then 0.
  for (const std::int64_t page : {0, 1, 2, 7, 3, 3, 0, 40}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(cursor.PageWord(page), reference.PageWord(page));
  }
}

TEST(PageCipherTest, PageKeyLayout) {
  KeyDigest digest;
  // Digest characters cycle through 'a' to 'f', which makes them easy to spot in the key.
  for (std::size_t k = 0; k < digest.size(); ++k) digest[k] = static_cast<std::uint8_t>('a' + k % 6);
  const PageKey first = MakePageKey(0x11223344u, digest, 0);
  // The word is stored little-endian at the start, then the digest fills bytes 4 to 35.
  EXPECT_EQ((Bytes{first.begin(), first.begin() + 4}), (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), first.begin() + 4));
  EXPECT_EQ((Bytes{first.begin() + 36, first.end()}), (Bytes{first.begin(), first.begin() + 4}));
  // 0x11223344 XOR 0x00010005 = 0x11233341, stored little-endian as 41 33 23 11.
  const PageKey later = MakePageKey(0x11223344u, digest, 0x00010005u);
  EXPECT_EQ((Bytes{later.begin() + 36, later.end()}), (Bytes{0x41, 0x33, 0x23, 0x11}));
}

TEST(PageCipherTest, KeyDigestIsTheDigestTextOfTheReversedDigest) {
  for (const Password& password : Passwords()) {
    SCOPED_TRACE(password.name);
    const KeyDigest digest = MakeKeyDigest(password.bytes);
    EXPECT_EQ(std::string(digest.begin(), digest.end()), ReferenceKeyDigest(password.bytes));
  }
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72, bytes reversed.
  const KeyDigest abc = MakeKeyDigest(BytesOf("abc"));
  EXPECT_EQ(std::string(abc.begin(), abc.end()), "727fe1287d3f96d6b04fd23c98500190");
}

TEST(PageCipherTest, PasswordsAlikeInTheFirst256BytesShareWordsButNotKeystream) {
  // The passwords differ only at byte 280. Key scheduling reads key[n % 300] only for n below 256,
  // so that byte never affects the password keystream or the page words. The digest covers every
  // byte, so the page keys and keystreams differ.
  const Bytes first = testing::PatternBytes(300, 21);
  Bytes second = first;
  second[280] ^= 0x5A;
  const PageCipher one(first, 4);
  const PageCipher other(second, 4);
  PageCursor oneCursor(one);
  PageCursor otherCursor(other);
  for (std::int64_t page = 0; page < 5; ++page) EXPECT_EQ(oneCursor.PageWord(page), otherCursor.PageWord(page));
  EXPECT_NE(one.digest(), other.digest());
  Bytes oneStream(9000);
  Bytes otherStream(9000);
  // Enciphering zeros leaves the keystream itself in the buffer, with the first four bytes kept at
  // zero by the prefix.
  one.Transform(0, oneStream);
  other.Transform(0, otherStream);
  EXPECT_NE(oneStream, otherStream);
}

TEST(PageCipherTest, EmptyPasswordIsInactiveAndNegativePrefixIsZero) {
  // An empty password gives an inactive cipher. The cipher and a cursor on it must both leave
  // every byte unchanged.
  const PageCipher inactive({}, 4);
  EXPECT_FALSE(inactive.active());
  Bytes bytes = testing::PatternBytes(5000, 1);
  const Bytes before = bytes;
  inactive.Transform(0, bytes);
  PageCursor cursor(inactive);
  cursor.Transform(0, bytes);
  EXPECT_EQ(bytes, before);

  // A negative prefix is stored as 0, and the cipher stays active.
  const PageCipher negative(BytesOf("k"), -3);
  EXPECT_TRUE(negative.active());
  EXPECT_EQ(negative.plainPrefix(), 0);
}

}  // namespace
}  // namespace zorvanel
