// PageCipher: the position-keyed stream cipher of every encrypted file.
// The keystream byte at file position x (x >= plainPrefix) is output byte
// 36 + x mod 4096 of RC4 keyed with the 40-byte PageKey of page x div 4096;
// bytes before plainPrefix are never touched. Enciphering = deciphering.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "container/rc4.h"

namespace zorvanel {

inline constexpr std::int64_t kPageSize = 4096;
inline constexpr std::size_t kPageKeySize = 40;
inline constexpr int kPageDiscard = 36;

// The lowercase hex MD5 text of the password with the digest bytes reversed
// (digest byte 15 first), used as 32 raw bytes inside every page key.
using KeyDigest = std::array<std::uint8_t, 32>;
[[nodiscard]] KeyDigest MakeKeyDigest(std::span<const std::uint8_t> password);

using PageKey = std::array<std::uint8_t, kPageKeySize>;
[[nodiscard]] PageKey MakePageKey(std::uint32_t pageWord, const KeyDigest& digest, std::uint32_t page);

class PageCipher {
 public:
  // An empty password gives an inactive cipher (Transform changes nothing).
  // A negative plainPrefix is stored as 0.
  PageCipher(std::span<const std::uint8_t> password, std::int32_t plainPrefix);

  [[nodiscard]] bool active() const { return active_; }
  [[nodiscard]] std::int32_t plainPrefix() const { return plainPrefix_; }

  // XORs every byte of buffer whose file position (position + k) is at least
  // plainPrefix with its keystream byte. Any split, any order, same result.
  // Stateless: safe to call from several threads at once.
  void Transform(std::int64_t position, std::span<std::uint8_t> buffer) const;

  // Page words: keystream bytes 4P..4P+3 of RC4 keyed with the password.
  const Rc4State& baseState() const { return baseState_; }
  const KeyDigest& digest() const { return digest_; }

 private:
  bool active_ = false;
  std::int32_t plainPrefix_ = 0;
  KeyDigest digest_{};
  Rc4State baseState_{};
};

// A cursor over the page words of one cipher for sequential work: it keeps the
// password keystream where the last call left it, so walking a file front to
// back costs 4 keystream steps per page instead of 4·P for every chunk.
class PageCursor {
 public:
  explicit PageCursor(const PageCipher& cipher);

  // Same result as cipher.Transform(position, buffer). Cheapest when each
  // call starts at or after the page where the previous one ended; going
  // backwards restarts the page words from the beginning.
  void Transform(std::int64_t position, std::span<std::uint8_t> buffer);

  // The same keystream applied while copying: destination receives source
  // transformed as if it lay at position; source is not changed.
  // REQUIRES: destination.size() == source.size(), the two do not overlap.
  void Transform(std::int64_t position, std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);

  // The PageWord of page; REQUIRES page >= 0. Moves the cursor to page + 1.
  [[nodiscard]] std::uint32_t PageWord(std::int64_t page);

 private:
  // Puts the password keystream at the word of page, restarting from the
  // base state only when page lies before the cursor.
  void MoveTo(std::int64_t page);

  const PageCipher& cipher_;
  Rc4State wordState_;
  std::int64_t nextPage_ = 0;
};

}  // namespace zorvanel
