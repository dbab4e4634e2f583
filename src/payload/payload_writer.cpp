#include "payload/payload_writer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "container/digest_text.h"
#include "container/little_endian.h"
#include "container/md5.h"
#include "payload/content_pipeline.h"
#include "payload/payload_layout.h"

namespace zorvanel {
namespace {

// True when the source holds nothing beyond the bytes its size promised. A
// source that grew while it was read, or one whose size the system does not
// know (files under /proc report 0), would otherwise be stored cut short and
// reported as encrypted whole.
bool AtEnd(File& source) {
  std::uint8_t probe = 0;
  const std::optional<std::size_t> count = source.Read(std::span(&probe, 1));
  return count == std::size_t{0};
}

// Fills buffer from source; false when a read fails or the source ends first.
bool ReadWhole(File& source, std::span<std::uint8_t> buffer) {
  while (!buffer.empty()) {
    const std::optional<std::size_t> count = source.Read(buffer);
    if (!count || *count == 0) return false;
    buffer = buffer.subspan(*count);
  }
  return true;
}

}  // namespace

bool PayloadWriter::writeHeader(std::string_view passwordDigest) {
  return WriteInt32(file_, PayloadMagic) && WriteText(file_, passwordDigest);
}

StreamResult PayloadWriter::streamContent(File& source, ProgressListener* progress) {
  const std::optional<std::int64_t> sourceSize = source.Size();
  const std::optional<std::int64_t> sourcePosition = source.Position();
  if (!sourceSize || !sourcePosition) return StreamResult::SourceReadFailed;
  const std::int64_t total = std::max<std::int64_t>(0, *sourceSize - *sourcePosition);
  if (total > kMaxContentLength) return StreamResult::TooLarge;

  // The digest is known only after the content went through; its place is
  // held with filler and overwritten at the end. The cipher depends on the
  // position alone, so the bytes on disk are those of writing the digest
  // first and the content after it.
  const std::optional<std::int64_t> digestPosition = file_.GetPosition();
  if (!digestPosition) return StreamResult::TargetWriteFailed;
  if (!WriteText(file_, std::string(kDigestTextLength, '0'))) return StreamResult::TargetWriteFailed;
  if (!WriteInt32(file_, static_cast<std::int32_t>(total))) return StreamResult::TargetWriteFailed;
  const std::optional<std::int64_t> contentPosition = file_.GetPosition();
  if (!contentPosition) return StreamResult::TargetWriteFailed;

  return streamAfterHeader(source, progress, total, *digestPosition, *contentPosition);
}

StreamResult PayloadWriter::streamAfterHeader(File& source, ProgressListener* progress, std::int64_t total,
                                              std::int64_t digestPosition, std::int64_t contentPosition) {
  Md5 contentDigest;
  if (progress != nullptr) progress->Advanced(0, total);
  // The source is read and digested on the job's thread; the pipeline
  // enciphers it, and its helper writes it as it is to be stored.
  StreamStages stages([&source](std::span<std::uint8_t> chunk) { return source.Read(chunk); },
                      [this](std::span<const std::uint8_t> chunk) { return file_.WriteStored(chunk); }, progress,
                      total);
  const ContentPlace place{file_.cipher(), contentPosition, total};
  switch (RunContentPipeline(stages, CipherDirection::Encipher, place, contentDigest)) {
    case PipelineResult::Done: break;
    case PipelineResult::ReadFailed: return StreamResult::SourceReadFailed;  // failed, or the source shrank
    case PipelineResult::DeliverFailed: return StreamResult::TargetWriteFailed;
    case PipelineResult::Stopped: return StreamResult::Stopped;
  }
  if (!AtEnd(source)) return StreamResult::SourceReadFailed;

  const std::optional<std::int64_t> end = file_.GetPosition();
  if (!end || !file_.Seek(digestPosition, Origin::Begin)) return StreamResult::TargetWriteFailed;
  contentDigest_ = DigestTextOf(contentDigest.Final());
  if (!WriteText(file_, contentDigest_)) return StreamResult::TargetWriteFailed;
  if (!file_.Seek(*end, Origin::Begin)) return StreamResult::TargetWriteFailed;
  return StreamResult::Written;
}

StreamResult PayloadWriter::writePayload(std::string_view passwordDigest, File& source,
                                        ProgressListener* progress) {
  const std::optional<std::int64_t> sourceSize = source.Size();
  const std::optional<std::int64_t> sourcePosition = source.Position();
  const std::optional<std::int64_t> start = file_.GetPosition();
  if (!sourceSize || !sourcePosition) return StreamResult::SourceReadFailed;
  if (start != 0 || passwordDigest.size() != kDigestTextLength) {
    if (!writeHeader(passwordDigest)) return StreamResult::TargetWriteFailed;
    return streamContent(source, progress);
  }
  const std::int64_t total = std::max<std::int64_t>(0, *sourceSize - *sourcePosition);
  if (total > kMaxContentLength) return StreamResult::TooLarge;
  if (total <= kContentChunkSize) return writeInOne(passwordDigest, source, progress, total);

  std::array<std::uint8_t, kContentPosition> header{};
  EncodeFixed32(header.data(), static_cast<std::uint32_t>(PayloadMagic));
  std::copy(passwordDigest.begin(), passwordDigest.end(), header.begin() + kPasswordDigestPosition);
  std::fill_n(header.begin() + kContentDigestPosition, kDigestTextLength, '0');
  EncodeFixed32(header.data() + kContentLengthPosition, static_cast<std::uint32_t>(total));
  if (!file_.Write(header)) return StreamResult::TargetWriteFailed;
  return streamAfterHeader(source, progress, total, kContentDigestPosition, kContentPosition);
}

StreamResult PayloadWriter::writeInOne(std::string_view passwordDigest, File& source, ProgressListener* progress,
                                       std::int64_t total) {
  const auto contentSize = static_cast<std::size_t>(total);
  const std::unique_ptr<std::uint8_t[]> payload(new (std::nothrow) std::uint8_t[kContentPosition + contentSize]);
  if (!payload) return StreamResult::SourceReadFailed;
  const std::span<std::uint8_t> whole(payload.get(), kContentPosition + contentSize);
  const std::span<std::uint8_t> content = whole.subspan(kContentPosition);
  if (progress != nullptr) progress->Advanced(0, total);
  if (!ReadWhole(source, content) || !AtEnd(source)) return StreamResult::SourceReadFailed;

  Md5 contentDigest;
  contentDigest.Update(content);
  if (progress != nullptr && total > 0) progress->Advanced(total, total);
  contentDigest_ = DigestTextOf(contentDigest.Final());
  EncodeFixed32(whole.data(), static_cast<std::uint32_t>(PayloadMagic));
  std::copy(passwordDigest.begin(), passwordDigest.end(), whole.begin() + kPasswordDigestPosition);
  std::copy(contentDigest_.begin(), contentDigest_.end(), whole.begin() + kContentDigestPosition);
  EncodeFixed32(whole.data() + kContentLengthPosition, static_cast<std::uint32_t>(total));
  if (file_.cipher() != nullptr) PageCursor(*file_.cipher()).Transform(0, whole);
  return file_.WriteStored(whole) ? StreamResult::Written : StreamResult::TargetWriteFailed;
}

StreamResult PayloadWriter::streamUnsizedContent(File& source) {
  const std::optional<std::int64_t> digestPosition = file_.GetPosition();
  if (!digestPosition) return StreamResult::TargetWriteFailed;
  if (!WriteText(file_, std::string(kDigestTextLength, '0'))) return StreamResult::TargetWriteFailed;
  if (!WriteInt32(file_, 0)) return StreamResult::TargetWriteFailed;

  Md5 contentDigest;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kContentChunkSize));
  std::int64_t total = 0;
  for (;;) {
    const std::optional<std::size_t> count = source.Read(chunk);
    if (!count) return StreamResult::SourceReadFailed;
    if (*count == 0) break;
    total += static_cast<std::int64_t>(*count);
    if (total > kMaxContentLength) return StreamResult::TooLarge;
    const std::span<const std::uint8_t> bytes(chunk.data(), *count);
    contentDigest.Update(bytes);
    if (!file_.Write(bytes)) return StreamResult::TargetWriteFailed;
  }

  // The cipher depends on the position alone, so the two fields filled in
  // now are stored as if they had been written first.
  const std::optional<std::int64_t> end = file_.GetPosition();
  if (!end || !file_.Seek(*digestPosition, Origin::Begin)) return StreamResult::TargetWriteFailed;
  contentDigest_ = DigestTextOf(contentDigest.Final());
  if (!WriteText(file_, contentDigest_)) return StreamResult::TargetWriteFailed;
  if (!WriteInt32(file_, static_cast<std::int32_t>(total))) return StreamResult::TargetWriteFailed;
  if (!file_.Seek(*end, Origin::Begin)) return StreamResult::TargetWriteFailed;
  return StreamResult::Written;
}

}  // namespace zorvanel
