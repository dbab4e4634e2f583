// ReadUntilFull: reads into a buffer until it is full or the input ends, for
// any reader whose single read may give fewer bytes than asked (a pipe, a
// file being written, an encrypted file read page by page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorvanel {

// readSome(span) gives the count read into the span's start (0 at the end),
// nothing on a failure. The count read into `into`, fewer only at the end.
template <typename ReadSome>
[[nodiscard]] std::optional<std::size_t> ReadUntilFull(std::span<std::uint8_t> into, ReadSome&& readSome) {
  std::size_t filled = 0;
  while (filled < into.size()) {
    const std::optional<std::size_t> count = readSome(into.subspan(filled));
    if (!count) return std::nullopt;
    if (*count == 0) break;
    filled += *count;
  }
  return filled;
}

}  // namespace zorvanel
