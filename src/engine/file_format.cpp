/*
 * Finds a file's format from its first bytes. FormatOfFile reads up to the strong marker's length
 * and hands whatever it got to FormatOfStart, which checks the strong marker first and then the
 * compatible format's four-byte magic.
 */
#include "engine/file_format.h"

#include <array>
#include <memory>

#include "container/little_endian.h"
#include "payload/payload_layout.h"
#include "strong/strong_layout.h"

namespace zorvanel {

std::optional<FileFormat> FormatOfStart(std::span<const std::uint8_t> start) {
  if (HasStrongMarker(start)) return FileFormat::Strong;
  if (start.size() >= 4 && static_cast<std::int32_t>(DecodeFixed32(start.data())) == PayloadMagic) {
    return FileFormat::Compatible;
  }
  return std::nullopt;
}

std::optional<FileFormat> FormatOfFile(Files& files, const std::string& path) {
  std::unique_ptr<File> file = files.OpenRegular(path, Share::ReadWrite);
  if (!file) return std::nullopt;
  std::array<std::uint8_t, kStrongMarker.size()> start{};
  std::size_t filled = 0;
  // Reads until the buffer is full or a read fails or returns nothing, so a file shorter than the
  // marker is judged only by the bytes it has.
  while (filled < start.size()) {
    const std::optional<std::size_t> count = file->Read(std::span(start).subspan(filled));
    if (!count || *count == 0) break;
    filled += *count;
  }
  return FormatOfStart(std::span(start.data(), filled));
}

}  // namespace zorvanel
