#include "payload/payload_reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "container/digest_text.h"
#include "container/little_endian.h"
#include "container/md5.h"
#include "payload/content_pipeline.h"
#include "payload/content_sinks.h"
#include "payload/payload_layout.h"

namespace zorvanel {
namespace {

std::string EmptyContentDigest() { return DigestText(std::span<const std::uint8_t>()); }

using Header = std::array<std::uint8_t, kContentPosition>;

// The bytes before the content in one read, when the file stands at its
// start and holds them all; otherwise nothing, the file back at its start.
std::optional<Header> ReadHeader(EncryptedFile& file) {
  if (file.GetPosition() != 0) return std::nullopt;
  Header header;
  std::size_t filled = 0;
  while (filled < header.size()) {
    const std::optional<std::size_t> count = file.Read(std::span(header).subspan(filled));
    if (!count || *count == 0) break;
    filled += *count;
  }
  if (filled == header.size()) return header;
  (void)file.Seek(0, Origin::Begin);
  return std::nullopt;
}

}  // namespace

std::span<const std::uint8_t> PayloadReader::field(std::int64_t position, std::size_t count) const {
  return std::span<const std::uint8_t>(*header_).subspan(static_cast<std::size_t>(position), count);
}

PayloadCheck PayloadReader::readMagic() {
  std::int32_t magic = 0;  // stays 0 when fewer than 4 bytes are there
  (void)ReadInt32(file_, magic);
  return magic == PayloadMagic ? PayloadCheck::Good : PayloadCheck::NotEncrypted;
}

PayloadCheck PayloadReader::checkPassword(std::string_view password) {
  const std::string stored = ReadText(file_, static_cast<std::int32_t>(kDigestTextLength));
  return stored == DigestText(password) ? PayloadCheck::Good : PayloadCheck::WrongPassword;
}

PayloadCheck PayloadReader::readHeader(std::string_view password) {
  header_ = ReadHeader(file_);
  if (!header_) {
    const PayloadCheck marker = readMagic();
    return marker == PayloadCheck::Good ? checkPassword(password) : marker;
  }
  if (static_cast<std::int32_t>(DecodeFixed32(field(0, 4).data())) != PayloadMagic) return PayloadCheck::NotEncrypted;
  const std::string stored = TextOf(field(kPasswordDigestPosition, kDigestTextLength));
  return stored == DigestText(password) ? PayloadCheck::Good : PayloadCheck::WrongPassword;
}

PayloadCheck PayloadReader::readContent(ContentSink& sink, ProgressListener* progress) {
  return readContentOf(sink, progress, true);
}

PayloadCheck PayloadReader::readStreamedContent(ContentSink& sink, ProgressListener* progress) {
  return readContentOf(sink, progress, false);
}

PayloadCheck PayloadReader::readContentOf(ContentSink& sink, ProgressListener* progress, bool sizeKnown) {
  storedDigest_ = header_ ? TextOf(field(kContentDigestPosition, kDigestTextLength))
                          : ReadText(file_, static_cast<std::int32_t>(kDigestTextLength));
  const std::string& stored = storedDigest_;
  // A stored digest cut short by a terminator or the end of the file matches
  // no content at all; nothing more needs reading.
  if (stored.size() != kDigestTextLength) return PayloadCheck::ContentTampered;

  // Unreadable as a whole block: the content counts as empty.
  const auto asEmptyContent = [&] {
    if (stored != EmptyContentDigest()) return PayloadCheck::ContentTampered;
    return sink.Restart() ? PayloadCheck::Good : PayloadCheck::ContentTampered;
  };

  std::int32_t length = 0;
  if (header_) length = static_cast<std::int32_t>(DecodeFixed32(field(kContentLengthPosition, 4).data()));
  else if (!ReadInt32(file_, length)) return asEmptyContent();
  const std::optional<std::int64_t> fileSize = sizeKnown ? file_.Size() : std::nullopt;
  const std::optional<std::int64_t> contentPosition = file_.GetPosition();
  if (!contentPosition || length < 0) return asEmptyContent();
  if (sizeKnown && (!fileSize || length > *fileSize - *contentPosition)) return asEmptyContent();
  // Whether a stream holds the whole content shows only once it is read.
  // Only no bytes at all have the digest of the empty content, so with that
  // digest stored the content can only be good if it turns out cut short,
  // and then it counts as empty: its bytes are read but never handed on.
  DiscardingSink nothingHandedOn;
  ContentSink& receiver = !sizeKnown && stored == EmptyContentDigest() ? nothingHandedOn : sink;

  Md5 contentDigest;
  if (progress != nullptr) progress->Advanced(0, length);
  // The stored bytes are read and digested on the job's thread; the pipeline
  // deciphers them, and its helper hands them to the sink.
  StreamStages stages([this](std::span<std::uint8_t> chunk) { return file_.ReadStored(chunk); },
                      [&receiver](std::span<const std::uint8_t> chunk) { return receiver.Accept(chunk); }, progress,
                      length);
  const ContentPlace place{file_.cipher(), *contentPosition, length};
  switch (RunContentPipeline(stages, CipherDirection::Decipher, place, contentDigest)) {
    case PipelineResult::Done: break;
    case PipelineResult::ReadFailed: return asEmptyContent();
    case PipelineResult::DeliverFailed: return PayloadCheck::ContentTampered;
    case PipelineResult::Stopped: return PayloadCheck::Stopped;
  }
  return DigestTextOf(contentDigest.Final()) == stored ? PayloadCheck::Good : PayloadCheck::ContentTampered;
}

}  // namespace zorvanel
