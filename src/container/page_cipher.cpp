/*
 * Builds the page keys and applies the position-keyed page keystream to file ranges. Page words
 * come from one RC4 stream keyed with the password, four bytes per page, so reaching page P costs
 * 4·P discarded steps. PageCipher::Transform pays that from the base state on every call, while
 * PageCursor keeps its stream at nextPage_ and pays only for pages it moves forward. Both first
 * trim the plain prefix, then TransformPages draws one word per page and passes them, with the key
 * digest, to XorPageKeystream.
 */
#include "container/page_cipher.h"

#include <algorithm>

#include "container/digest_text.h"
#include "container/little_endian.h"
#include "container/md5.h"
#include "container/page_lanes_choice.h"

namespace zorvanel {
namespace {

constexpr std::int64_t kPageWordSize = 4;

std::uint32_t DrawPageWord(Rc4State& wordState) {
  // XOR-ing keystream into four zero bytes yields the keystream bytes themselves, and advances
  // wordState past exactly one page's word.
  std::array<std::uint8_t, kPageWordSize> word{};
  Rc4Xor(word, wordState);
  return DecodeFixed32(word.data());
}

// Page words are drawn this many at a time, so the scratch for them stays
// small whatever the length of the range.
constexpr std::int64_t kWordsPerBatch = 256;

// Enciphers source into destination (the same span or one of equal size),
// which start at `position` (at or after the plain prefix), drawing one page
// word from wordState for each page they touch; wordState must stand at the
// word of position's page when called.
void TransformPages(const KeyDigest& digest, Rc4State& wordState, std::int64_t position,
                    std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
  // Each batch ends on the page boundary kWordsPerBatch pages after position's page, so it touches
  // at most 256 pages. Example: position 5000 lies in page 1, batchEnd is 257·4096, and the next
  // batch starts at page 257 with wordState already at that page's word.
  std::array<std::uint32_t, kWordsPerBatch> words;
  while (!destination.empty()) {
    const std::int64_t batchEnd = (position / kPageSize + kWordsPerBatch) * kPageSize;
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(batchEnd - position, static_cast<std::int64_t>(destination.size())));
    const auto pages = static_cast<std::size_t>(PagesTouched(position, static_cast<std::int64_t>(count)));
    for (std::size_t page = 0; page < pages; ++page) words[page] = DrawPageWord(wordState);
    XorPageKeystream(digest, position, std::span(words.data(), pages), source.first(count),
                     destination.first(count));
    source = source.subspan(count);
    destination = destination.subspan(count);
    position += static_cast<std::int64_t>(count);
  }
}

// Drops the bytes of the range that lie in the plain prefix; false when
// nothing of the range is left to transform.
bool SkipPlainPrefix(std::int32_t plainPrefix, std::int64_t& position, std::span<std::uint8_t>& buffer) {
  // Example: prefix 100, position 40 and 200 bytes give plainCount 60, so the buffer keeps its
  // last 140 bytes at position 100. A range wholly inside the prefix returns false.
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
  // The digest bytes are reversed before becoming text, so digest byte 15 leads.
  std::reverse(digest.begin(), digest.end());
  const std::string text = DigestTextOf(digest);
  KeyDigest keyDigest;
  std::copy(text.begin(), text.end(), keyDigest.begin());
  return keyDigest;
}

// Layout: the page word in bytes 0–3, the 32 digest bytes in 4–35, and pageWord XOR page in 36–39,
// which fills all 40 bytes.
PageKey MakePageKey(std::uint32_t pageWord, const KeyDigest& digest, std::uint32_t page) {
  PageKey key;
  EncodeFixed32(key.data(), pageWord);
  std::copy(digest.begin(), digest.end(), key.begin() + 4);
  EncodeFixed32(key.data() + 4 + digest.size(), pageWord ^ page);
  return key;
}

PageCipher::PageCipher(std::span<const std::uint8_t> password, std::int32_t plainPrefix)
    : active_(!password.empty()), plainPrefix_(std::max<std::int32_t>(plainPrefix, 0)) {
  // An inactive cipher leaves digest_ and baseState_ zeroed; both Transform forms of the cursor
  // and cipher check active first.
  if (!active_) return;
  Rc4KeySchedule(password, baseState_);
  digest_ = MakeKeyDigest(password);
}

void PageCipher::Transform(std::int64_t position, std::span<std::uint8_t> buffer) const {
  if (!active_ || !SkipPlainPrefix(plainPrefix_, position, buffer)) return;
  // A local copy keeps the method const and usable from several threads at once; discarding 4·P
  // bytes puts page P's word next.
  Rc4State wordState = baseState_;
  Rc4Discard(kPageWordSize * (position / kPageSize), wordState);
  TransformPages(digest_, wordState, position, buffer, buffer);
}

PageCursor::PageCursor(const PageCipher& cipher) : cipher_(cipher), wordState_(cipher.baseState()) {}

void PageCursor::Transform(std::int64_t position, std::span<std::uint8_t> buffer) {
  if (!cipher_.active() || !SkipPlainPrefix(cipher_.plainPrefix(), position, buffer)) return;
  const std::int64_t firstPage = position / kPageSize;
  // Example: position 4000 with 200 bytes gives firstPage 0 and lastPage 1; two words are drawn
  // and the cursor ends at page 2.
  const std::int64_t lastPage = (position + static_cast<std::int64_t>(buffer.size()) - 1) / kPageSize;
  MoveTo(firstPage);
  TransformPages(cipher_.digest(), wordState_, position, buffer, buffer);
  nextPage_ = lastPage + 1;
}

void PageCursor::Transform(std::int64_t position, std::span<const std::uint8_t> source,
                           std::span<std::uint8_t> destination) {
  const std::size_t plainCount = static_cast<std::size_t>(
      std::clamp<std::int64_t>(cipher_.plainPrefix() - position, 0, static_cast<std::int64_t>(source.size())));
  // Unlike the in-place form, prefix bytes are copied into destination unchanged; an inactive
  // cipher copies every byte.
  const std::size_t keptCount = cipher_.active() ? plainCount : source.size();
  std::copy_n(source.begin(), keptCount, destination.begin());
  if (keptCount == source.size()) return;
  position += static_cast<std::int64_t>(keptCount);
  source = source.subspan(keptCount);
  destination = destination.subspan(keptCount);
  MoveTo(position / kPageSize);
  TransformPages(cipher_.digest(), wordState_, position, source, destination);
  nextPage_ = (position + static_cast<std::int64_t>(source.size()) - 1) / kPageSize + 1;
}

std::uint32_t PageCursor::PageWord(std::int64_t page) {
  MoveTo(page);
  nextPage_ = page + 1;
  return DrawPageWord(wordState_);
}

// Keeps the rule that wordState_ stands at the word of nextPage_. Example: with nextPage_ 3, page
// 5 discards 8 bytes; page 2 restarts from page 0 and discards 8.
void PageCursor::MoveTo(std::int64_t page) {
  if (page < nextPage_) {
    wordState_ = cipher_.baseState();
    nextPage_ = 0;
  }
  Rc4Discard(kPageWordSize * (page - nextPage_), wordState_);
  nextPage_ = page;
}

}  // namespace zorvanel
