#include "container/page_cipher.h"

#include <algorithm>

#include "container/digest_text.h"
#include "container/little_endian.h"
#include "container/md5.h"

namespace zorvanel {
namespace {

constexpr std::int64_t kPageWordSize = 4;

std::uint32_t DrawPageWord(Rc4State& wordState) {
  std::array<std::uint8_t, kPageWordSize> word{};
  Rc4Xor(word, wordState);
  return DecodeFixed32(word.data());
}

// Enciphers `buffer`, which starts at `position` (at or after the plain
// prefix), drawing one page word from wordState for each page it touches;
// wordState must stand at the word of position's page when called.
void TransformPages(const KeyDigest& digest, Rc4State& wordState, std::int64_t position,
                    std::span<std::uint8_t> buffer) {
  std::int64_t page = position / kPageSize;
  std::int64_t offset = position % kPageSize;
  Rc4State pageState;
  while (!buffer.empty()) {
    const std::uint32_t pageWord = DrawPageWord(wordState);
    const PageKey key = MakePageKey(pageWord, digest, static_cast<std::uint32_t>(page));
    Rc4KeySchedule(key, pageState);
    Rc4Discard(kPageDiscard + offset, pageState);
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(kPageSize - offset, static_cast<std::int64_t>(buffer.size())));
    Rc4Xor(buffer.first(count), pageState);
    buffer = buffer.subspan(count);
    ++page;
    offset = 0;
  }
}

// Drops the bytes of the range that lie in the plain prefix; false when
// nothing of the range is left to transform.
bool SkipPlainPrefix(std::int32_t plainPrefix, std::int64_t& position, std::span<std::uint8_t>& buffer) {
  const std::int64_t plainCount = plainPrefix - position;
  if (plainCount <= 0) return !buffer.empty();
  if (plainCount >= static_cast<std::int64_t>(buffer.size())) return false;
  buffer = buffer.subspan(static_cast<std::size_t>(plainCount));
  position = plainPrefix;
  return true;
}

}  // namespace

KeyDigest MakeKeyDigest(std::span<const std::uint8_t> password) {
  Md5Digest digest = Md5Of(password);
  std::reverse(digest.begin(), digest.end());
  const std::string text = DigestTextOf(digest);
  KeyDigest keyDigest;
  std::copy(text.begin(), text.end(), keyDigest.begin());
  return keyDigest;
}

PageKey MakePageKey(std::uint32_t pageWord, const KeyDigest& digest, std::uint32_t page) {
  PageKey key;
  EncodeFixed32(key.data(), pageWord);
  std::copy(digest.begin(), digest.end(), key.begin() + 4);
  EncodeFixed32(key.data() + 4 + digest.size(), pageWord ^ page);
  return key;
}

PageCipher::PageCipher(std::span<const std::uint8_t> password, std::int32_t plainPrefix)
    : active_(!password.empty()), plainPrefix_(std::max<std::int32_t>(plainPrefix, 0)) {
  if (!active_) return;
  Rc4KeySchedule(password, baseState_);
  digest_ = MakeKeyDigest(password);
}

void PageCipher::Transform(std::int64_t position, std::span<std::uint8_t> buffer) const {
  if (!active_ || !SkipPlainPrefix(plainPrefix_, position, buffer)) return;
  Rc4State wordState = baseState_;
  Rc4Discard(kPageWordSize * (position / kPageSize), wordState);
  TransformPages(digest_, wordState, position, buffer);
}

PageCursor::PageCursor(const PageCipher& cipher) : cipher_(cipher), wordState_(cipher.baseState()) {}

void PageCursor::Transform(std::int64_t position, std::span<std::uint8_t> buffer) {
  if (!cipher_.active() || !SkipPlainPrefix(cipher_.plainPrefix(), position, buffer)) return;
  const std::int64_t firstPage = position / kPageSize;
  const std::int64_t lastPage = (position + static_cast<std::int64_t>(buffer.size()) - 1) / kPageSize;
  MoveTo(firstPage);
  TransformPages(cipher_.digest(), wordState_, position, buffer);
  nextPage_ = lastPage + 1;
}

std::uint32_t PageCursor::PageWord(std::int64_t page) {
  MoveTo(page);
  nextPage_ = page + 1;
  return DrawPageWord(wordState_);
}

void PageCursor::MoveTo(std::int64_t page) {
  if (page < nextPage_) {
    wordState_ = cipher_.baseState();
    nextPage_ = 0;
  }
  Rc4Discard(kPageWordSize * (page - nextPage_), wordState_);
  nextPage_ = page;
}

}  // namespace zorvanel
