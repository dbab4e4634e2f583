/*
 * Checks Md5 and the digest text helpers against the RFC 1321 suite and a million 'a' characters,
 * and outside Windows against OpenSSL as an oracle. Every check feeds Update in different piece
 * patterns, whole, byte by byte, split at every offset or in drifting sizes, because the digest
 * must not depend on how the input is cut. The text form must be lowercase hex with digest byte 0
 * first.
 */
#include "container/md5.h"

#include <gtest/gtest.h>

#include <string_view>

#include "container/digest_text.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <openssl/evp.h>
#endif

namespace zorvanel {
namespace {

// Views the text's own bytes without copying, so the text must outlive the span.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Md5Vector {
  std::string_view message;
  std::string_view digest;
};

// The test suite of RFC 1321, appendix A.5.
constexpr Md5Vector kRfc1321Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, Rfc1321VectorsWholeByteByByteAndSplitAtEveryOffset) {
  for (const Md5Vector& vector : kRfc1321Vectors) {
    SCOPED_TRACE(vector.message);
    const auto bytes = BytesOf(vector.message);
    EXPECT_EQ(DigestText(vector.message), vector.digest);

    Md5 byteByByte;
    for (std::size_t k = 0; k < bytes.size(); ++k) byteByByte.Update(bytes.subspan(k, 1));
    EXPECT_EQ(DigestTextOf(byteByByte.Final()), vector.digest);

    // Runs from 0 to the full size, so an empty Update at either end is covered too.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
      SCOPED_TRACE(split);
      Md5 twoPieces;
      twoPieces.Update(bytes.first(split));
      twoPieces.Update(bytes.subspan(split));
      EXPECT_EQ(DigestTextOf(twoPieces.Final()), vector.digest);
    }
  }
}

TEST(Md5Test, MillionAsInUnevenPieces) {
  const std::string million(1000000, 'a');
  Md5 md5;
  std::size_t done = 0;
  // Piece sizes go 1, 4, 13, 40, 121, 364, 93, 280 and so on, always between 1 and 1000.
  for (std::size_t piece = 1; done < million.size(); piece = piece * 3 % 1000 + 1) {
    // The last piece is cut to what remains, so exactly one million bytes go in.
    const std::size_t take = std::min(piece, million.size() - done);
    md5.Update(BytesOf(std::string_view(million).substr(done, take)));
    done += take;
  }
  EXPECT_EQ(DigestTextOf(md5.Final()), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5Test, DigestTextIsLowercaseHexDigestByteZeroFirst) {
  Md5Digest digest{};
  // Byte k is k * 17, giving 0x00, 0x11, up to 0xff, so the expected text shows both the byte
  // order and the lowercase digits.
  for (std::size_t k = 0; k < digest.size(); ++k) digest[k] = static_cast<std::uint8_t>(k * 17);
  EXPECT_EQ(DigestTextOf(digest), "00112233445566778899aabbccddeeff");
}

#ifndef _WIN32
// EVP_Digest returns 1 on success. Only the first 16 bytes of its buffer form the MD5 digest.
std::string OpenSslDigestText(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr), 1);
  Md5Digest asArray{};
  std::copy(digest, digest + asArray.size(), asArray.begin());
  return DigestTextOf(asArray);
}

// Lengths around the padding edges (55 still fits the length in the same
// block, 56 does not) and block multiples, then a large input.
constexpr std::size_t kOracleLengths[] = {1,   3,   55,  56,  57,  63,  64,   65,   119,
                                          120, 127, 128, 129, 1000, 4096, 65537, 3000001};

TEST(Md5Test, AgreesWithOpenSslOverLengthsAndSplits) {
  std::uint32_t seed = 1;
  for (const std::size_t length : kOracleLengths) {
    SCOPED_TRACE(length);
    // Each length gets its own seed, so the lengths do not share a prefix of data.
    const auto bytes = testing::PatternBytes(length, seed++);
    const std::string expected = OpenSslDigestText(bytes);
    EXPECT_EQ(DigestText(bytes), expected);

    // Pieces of sizes that drift across block boundaries.
    Md5 pieces;
    std::span<const std::uint8_t> rest(bytes);
    // Piece sizes start at 7, then 36, 181, 135 and so on, always between 1 and 257.
    for (std::size_t piece = 7; !rest.empty(); piece = piece * 5 % 257 + 1) {
      const std::size_t take = std::min(piece, rest.size());
      pieces.Update(rest.first(take));
      rest = rest.subspan(take);
    }
    EXPECT_EQ(DigestTextOf(pieces.Final()), expected);
  }
}
#endif

}  // namespace
}  // namespace zorvanel
