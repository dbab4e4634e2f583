#include "jobs/payload_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "container/digest_text.h"
#include "container/md5.h"
#include "jobs/payload_layout.h"

namespace zorvanel {
namespace {

constexpr std::size_t kChunkSize = 1 << 20;

std::string EmptyContentDigest() { return DigestText(std::span<const std::uint8_t>()); }

}  // namespace

PayloadCheck PayloadReader::readMagic() {
  std::int32_t magic = 0;  // stays 0 when fewer than 4 bytes are there
  (void)ReadInt32(file_, magic);
  return magic == PayloadMagic ? PayloadCheck::Good : PayloadCheck::NotEncrypted;
}

PayloadCheck PayloadReader::checkPassword(std::string_view password) {
  const std::string stored = ReadText(file_, static_cast<std::int32_t>(kDigestTextLength));
  return stored == DigestText(password) ? PayloadCheck::Good : PayloadCheck::WrongPassword;
}

PayloadCheck PayloadReader::readContent(ByteBlock& content) {
  const std::string stored = ReadText(file_, static_cast<std::int32_t>(kDigestTextLength));
  // A block that cannot be read whole leaves the content empty; it is then
  // judged like any other content, by its digest.
  content.clear();
  (void)ReadBlock(file_, content);
  if (stored == DigestText(content)) return PayloadCheck::Good;
  content.clear();
  content.shrink_to_fit();
  return PayloadCheck::ContentTampered;
}

PayloadCheck PayloadReader::readContent(ContentSink& sink, ProgressListener* progress) {
  const std::string stored = ReadText(file_, static_cast<std::int32_t>(kDigestTextLength));
  // A stored digest cut short by a terminator or the end of the file matches
  // no content at all; nothing more needs reading.
  if (stored.size() != kDigestTextLength) return PayloadCheck::ContentTampered;

  // Unreadable as a whole block: the content counts as empty.
  const auto asEmptyContent = [&] {
    if (stored != EmptyContentDigest()) return PayloadCheck::ContentTampered;
    return sink.Restart() ? PayloadCheck::Good : PayloadCheck::ContentTampered;
  };

  std::int32_t length = 0;
  if (!ReadInt32(file_, length)) return asEmptyContent();
  const std::optional<std::int64_t> fileSize = file_.Size();
  if (!fileSize || length < 0 || length > *fileSize - file_.GetPosition()) return asEmptyContent();

  Md5 contentDigest;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(length, kChunkSize)));
  std::int64_t done = 0;
  if (progress != nullptr) progress->Advanced(done, length);
  while (done < length) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(length - done, kChunkSize));
    const std::optional<std::size_t> got = file_.Read(std::span(chunk.data(), wanted));
    if (!got || *got == 0) return asEmptyContent();
    const std::span<const std::uint8_t> piece(chunk.data(), *got);
    contentDigest.Update(piece);
    if (!sink.Accept(piece)) return PayloadCheck::ContentTampered;
    done += static_cast<std::int64_t>(*got);
    if (progress != nullptr) progress->Advanced(done, length);
  }
  return DigestTextOf(contentDigest.Final()) == stored ? PayloadCheck::Good : PayloadCheck::ContentTampered;
}

}  // namespace zorvanel
