#include "jobs/payload_writer.h"

#include <algorithm>
#include <vector>

#include "container/digest_text.h"
#include "container/md5.h"
#include "jobs/payload_layout.h"

namespace zorvanel {
namespace {

// Content moves through this much memory at a time, whatever its size.
constexpr std::size_t kChunkSize = 1 << 20;

}  // namespace

bool PayloadWriter::writeHeader(std::string_view passwordDigest) {
  return WriteInt32(file_, PayloadMagic) && WriteText(file_, passwordDigest);
}

bool PayloadWriter::writeContent(std::span<const std::uint8_t> content) {
  if (content.size() > static_cast<std::uint64_t>(kMaxContentLength)) return false;
  return WriteText(file_, DigestText(content)) && WriteBlock(file_, content);
}

StreamResult PayloadWriter::streamContent(File& source, ProgressListener* progress) {
  const std::optional<std::int64_t> sourceSize = source.Size();
  if (!sourceSize) return StreamResult::SourceReadFailed;
  const std::int64_t total = std::max<std::int64_t>(0, *sourceSize - source.Position());
  if (total > kMaxContentLength) return StreamResult::TooLarge;

  // The digest is known only after the content went through; its place is
  // held with filler and overwritten at the end. The cipher depends on the
  // position alone, so the bytes on disk are those of writeContent.
  const std::int64_t digestPosition = file_.GetPosition();
  if (!WriteText(file_, std::string(kDigestTextLength, '0'))) return StreamResult::TargetWriteFailed;
  if (!WriteInt32(file_, static_cast<std::int32_t>(total))) return StreamResult::TargetWriteFailed;

  Md5 contentDigest;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(total, kChunkSize)));
  std::int64_t done = 0;
  if (progress != nullptr) progress->Advanced(done, total);
  while (done < total) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(total - done, kChunkSize));
    const std::optional<std::size_t> got = source.Read(std::span(chunk.data(), wanted));
    if (!got || *got == 0) return StreamResult::SourceReadFailed;  // failed, or the source shrank
    const std::span<const std::uint8_t> piece(chunk.data(), *got);
    contentDigest.Update(piece);
    if (!file_.Write(piece)) return StreamResult::TargetWriteFailed;
    done += static_cast<std::int64_t>(*got);
    if (progress != nullptr) progress->Advanced(done, total);
  }

  const std::int64_t end = file_.GetPosition();
  if (!file_.Seek(digestPosition, Origin::Begin)) return StreamResult::TargetWriteFailed;
  if (!WriteText(file_, DigestTextOf(contentDigest.Final()))) return StreamResult::TargetWriteFailed;
  if (!file_.Seek(end, Origin::Begin)) return StreamResult::TargetWriteFailed;
  return StreamResult::Written;
}

}  // namespace zorvanel
