/*
 * Computes MD5 digests a piece at a time. Update cuts the bytes into 64-byte blocks and folds each
 * full block into a four-word chaining state, keeping any partial block in pending_. Final pads
 * the message, compresses the last one or two blocks and writes the state out little-endian.
 * totalBytes_ is the only record of how full pending_ is, through its remainder modulo 64. Final
 * resets neither state_ nor totalBytes_, so Update after it does not begin a new message.
 */
#include "container/md5.h"

#include <algorithm>
#include <cstring>

#include "container/little_endian.h"

namespace zorvanel {
namespace {

// The initial chaining values A, B, C, D.
constexpr std::array<std::uint32_t, 4> kInitialState = {0x67452301u, 0xefcdab89u, 0x98badcfeu,
                                                        0x10325476u};

// The additive constants T[1..64], floor(2^32 * |sin(i)|), in step order.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu, 0xf57c0fafu, 0x4787c62au, 0xa8304613u, 0xfd469501u,
    0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu, 0x6b901122u, 0xfd987193u, 0xa679438eu, 0x49b40821u,
    0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau, 0xd62f105du, 0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u,
    0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu, 0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au,
    0xfffa3942u, 0x8771f681u, 0x6d9d6122u, 0xfde5380cu, 0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u,
    0x289b7ec6u, 0xeaa127fau, 0xd4ef3085u, 0x04881d05u, 0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u,
    0xf4292244u, 0x432aff97u, 0xab9423a7u, 0xfc93a039u, 0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
    0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u, 0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu, 0xeb86d391u,
};

// Per-round rotation amounts; each round cycles through its four.
constexpr int kShift1[4] = {7, 12, 17, 22};
constexpr int kShift2[4] = {5, 9, 14, 20};
constexpr int kShift3[4] = {4, 11, 16, 23};
constexpr int kShift4[4] = {6, 10, 15, 21};

// The padding in Final keeps the last 8 bytes of a block for the bit length.
constexpr std::size_t kBlockSize = 64;

inline std::uint32_t RotateLeft(std::uint32_t value, int count) {
  // Every count passed here is one of the round shifts, 4 to 23, so both shifts stay below 32.
  return (value << count) | (value >> (32 - count));
}

// The four auxiliary functions, written in the forms compilers turn into the
// fewest instructions.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// A step adds the message word, the step's constant and the round function of the other three
// words to a, rotates the sum and adds b. Callers pass the registers in rotated order, so the
// steps update a, d, c, b in turn.
#define MD5_STEP(f, a, b, c, d, word, step, shift) \
  a = b + RotateLeft(a + (word) + kSine[step] + f(b, c, d), shift)

// Round 2 as two additions: (d & b) and (~d & c) never overlap, so their sum
// equals G, and the half without b can start before b is known.
#define MD5_STEP_G(a, b, c, d, word, step, shift) \
  a = b + RotateLeft(a + (word) + kSine[step] + (~d & c) + (d & b), shift)

// One 64-byte block into the chaining state. Fully unrolled: the loop form
// with table-driven message indices is markedly slower.
void CompressBlock(std::array<std::uint32_t, 4>& state, const std::uint8_t* block) {
  std::uint32_t x[16];
  // The block is read as sixteen little-endian words, which keeps the result the same whatever the
  // host's byte order.
  for (int k = 0; k < 16; ++k) x[k] = DecodeFixed32(block + 4 * k);

  std::uint32_t a = state[0];
  std::uint32_t b = state[1];
  std::uint32_t c = state[2];
  std::uint32_t d = state[3];

  // Round 1 takes the words in order 0 to 15.
  MD5_STEP(F, a, b, c, d, x[0], 0, kShift1[0]);
  MD5_STEP(F, d, a, b, c, x[1], 1, kShift1[1]);
  MD5_STEP(F, c, d, a, b, x[2], 2, kShift1[2]);
  MD5_STEP(F, b, c, d, a, x[3], 3, kShift1[3]);
  MD5_STEP(F, a, b, c, d, x[4], 4, kShift1[0]);
  MD5_STEP(F, d, a, b, c, x[5], 5, kShift1[1]);
  MD5_STEP(F, c, d, a, b, x[6], 6, kShift1[2]);
  MD5_STEP(F, b, c, d, a, x[7], 7, kShift1[3]);
  MD5_STEP(F, a, b, c, d, x[8], 8, kShift1[0]);
  MD5_STEP(F, d, a, b, c, x[9], 9, kShift1[1]);
  MD5_STEP(F, c, d, a, b, x[10], 10, kShift1[2]);
  MD5_STEP(F, b, c, d, a, x[11], 11, kShift1[3]);
  MD5_STEP(F, a, b, c, d, x[12], 12, kShift1[0]);
  MD5_STEP(F, d, a, b, c, x[13], 13, kShift1[1]);
  MD5_STEP(F, c, d, a, b, x[14], 14, kShift1[2]);
  MD5_STEP(F, b, c, d, a, x[15], 15, kShift1[3]);

  // Round 2 starts at word 1 and steps by 5 modulo 16: 1, 6, 11, 0, 5 and so on.
  MD5_STEP_G(a, b, c, d, x[1], 16, kShift2[0]);
  MD5_STEP_G(d, a, b, c, x[6], 17, kShift2[1]);
  MD5_STEP_G(c, d, a, b, x[11], 18, kShift2[2]);
  MD5_STEP_G(b, c, d, a, x[0], 19, kShift2[3]);
  MD5_STEP_G(a, b, c, d, x[5], 20, kShift2[0]);
  MD5_STEP_G(d, a, b, c, x[10], 21, kShift2[1]);
  MD5_STEP_G(c, d, a, b, x[15], 22, kShift2[2]);
  MD5_STEP_G(b, c, d, a, x[4], 23, kShift2[3]);
  MD5_STEP_G(a, b, c, d, x[9], 24, kShift2[0]);
  MD5_STEP_G(d, a, b, c, x[14], 25, kShift2[1]);
  MD5_STEP_G(c, d, a, b, x[3], 26, kShift2[2]);
  MD5_STEP_G(b, c, d, a, x[8], 27, kShift2[3]);
  MD5_STEP_G(a, b, c, d, x[13], 28, kShift2[0]);
  MD5_STEP_G(d, a, b, c, x[2], 29, kShift2[1]);
  MD5_STEP_G(c, d, a, b, x[7], 30, kShift2[2]);
  MD5_STEP_G(b, c, d, a, x[12], 31, kShift2[3]);

  // Round 3 starts at word 5 and steps by 3 modulo 16: 5, 8, 11, 14, 1 and so on.
  MD5_STEP(H, a, b, c, d, x[5], 32, kShift3[0]);
  MD5_STEP(H, d, a, b, c, x[8], 33, kShift3[1]);
  MD5_STEP(H, c, d, a, b, x[11], 34, kShift3[2]);
  MD5_STEP(H, b, c, d, a, x[14], 35, kShift3[3]);
  MD5_STEP(H, a, b, c, d, x[1], 36, kShift3[0]);
  MD5_STEP(H, d, a, b, c, x[4], 37, kShift3[1]);
  MD5_STEP(H, c, d, a, b, x[7], 38, kShift3[2]);
  MD5_STEP(H, b, c, d, a, x[10], 39, kShift3[3]);
  MD5_STEP(H, a, b, c, d, x[13], 40, kShift3[0]);
  MD5_STEP(H, d, a, b, c, x[0], 41, kShift3[1]);
  MD5_STEP(H, c, d, a, b, x[3], 42, kShift3[2]);
  MD5_STEP(H, b, c, d, a, x[6], 43, kShift3[3]);
  MD5_STEP(H, a, b, c, d, x[9], 44, kShift3[0]);
  MD5_STEP(H, d, a, b, c, x[12], 45, kShift3[1]);
  MD5_STEP(H, c, d, a, b, x[15], 46, kShift3[2]);
  MD5_STEP(H, b, c, d, a, x[2], 47, kShift3[3]);

  // Round 4 starts at word 0 and steps by 7 modulo 16: 0, 7, 14, 5, 12 and so on.
  MD5_STEP(I, a, b, c, d, x[0], 48, kShift4[0]);
  MD5_STEP(I, d, a, b, c, x[7], 49, kShift4[1]);
  MD5_STEP(I, c, d, a, b, x[14], 50, kShift4[2]);
  MD5_STEP(I, b, c, d, a, x[5], 51, kShift4[3]);
  MD5_STEP(I, a, b, c, d, x[12], 52, kShift4[0]);
  MD5_STEP(I, d, a, b, c, x[3], 53, kShift4[1]);
  MD5_STEP(I, c, d, a, b, x[10], 54, kShift4[2]);
  MD5_STEP(I, b, c, d, a, x[1], 55, kShift4[3]);
  MD5_STEP(I, a, b, c, d, x[8], 56, kShift4[0]);
  MD5_STEP(I, d, a, b, c, x[15], 57, kShift4[1]);
  MD5_STEP(I, c, d, a, b, x[6], 58, kShift4[2]);
  MD5_STEP(I, b, c, d, a, x[13], 59, kShift4[3]);
  MD5_STEP(I, a, b, c, d, x[4], 60, kShift4[0]);
  MD5_STEP(I, d, a, b, c, x[11], 61, kShift4[1]);
  MD5_STEP(I, c, d, a, b, x[2], 62, kShift4[2]);
  MD5_STEP(I, b, c, d, a, x[9], 63, kShift4[3]);

  // The block's result is added to the state it started from, not stored over it; this is what
  // chains one block to the next.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef MD5_STEP
#undef MD5_STEP_G

}  // namespace

// Starts from the initial chaining values; pending_ means nothing until Update puts bytes in it.
Md5::Md5() : state_(kInitialState) {}

void Md5::Update(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t remaining = bytes.size();
  // The fill of pending_ is read before totalBytes_ grows. Example: after 70 bytes, 70 % 64 = 6
  // bytes wait there.
  std::size_t pendingCount = static_cast<std::size_t>(totalBytes_ % kBlockSize);
  totalBytes_ += remaining;

  // Top up a partly filled block first.
  if (pendingCount > 0) {
    const std::size_t take = std::min(remaining, kBlockSize - pendingCount);
    std::memcpy(pending_.data() + pendingCount, next, take);
    next += take;
    remaining -= take;
    pendingCount += take;
    // The block is still short, so the new bytes stay in pending_ and nothing is left to process.
    // Example: 6 pending plus 10 new makes 16.
    if (pendingCount < kBlockSize) return;
    // Example: 6 pending plus 58 taken completes the block; the caller's remaining bytes carry on
    // from next.
    CompressBlock(state_, pending_.data());
  }
  // Whole blocks straight from the caller's bytes, no copy.
  for (; remaining >= kBlockSize; remaining -= kBlockSize, next += kBlockSize) {
    CompressBlock(state_, next);
  }
  // The tail goes to the start of pending_, which holds nothing worth keeping here: it was either
  // just compressed or empty.
  if (remaining > 0) std::memcpy(pending_.data(), next, remaining);
}

Md5Digest Md5::Final() {
  // The length is counted in bits; the unsigned product wraps, which keeps it modulo 2^64.
  const std::uint64_t messageBits = totalBytes_ * 8;
  std::size_t pendingCount = static_cast<std::size_t>(totalBytes_ % kBlockSize);

  // A single 0x80 byte, zeros up to 56 bytes into a block, then the bit length.
  pending_[pendingCount++] = 0x80;
  // With more than 56 bytes used after the 0x80, the 8-byte length no longer fits. This block is
  // zero-filled and compressed, and the length goes in one more block. Example: 60 pending become
  // 61, which is above 56.
  if (pendingCount > kBlockSize - 8) {
    std::fill(pending_.begin() + static_cast<std::ptrdiff_t>(pendingCount), pending_.end(), 0);
    CompressBlock(state_, pending_.data());
    pendingCount = 0;
  }
  // Zeros run up to byte 56, and bytes 56 to 63 take the bit length, low word first. Example: a
  // 3-byte message has 24 bits, so byte 56 is 0x18 and bytes 57 to 63 are zero.
  std::fill(pending_.begin() + static_cast<std::ptrdiff_t>(pendingCount), pending_.end() - 8, 0);
  EncodeFixed32(pending_.data() + 56, static_cast<std::uint32_t>(messageBits));
  EncodeFixed32(pending_.data() + 60, static_cast<std::uint32_t>(messageBits >> 32));
  CompressBlock(state_, pending_.data());

  Md5Digest digest;
  // The digest is the four state words in order, each written little-endian.
  for (std::size_t k = 0; k < 4; ++k) EncodeFixed32(digest.data() + 4 * k, state_[k]);
  return digest;
}

// One-shot form over a whole byte range; an empty span gives the digest of the empty message.
Md5Digest Md5Of(std::span<const std::uint8_t> bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.Final();
}

}  // namespace zorvanel
