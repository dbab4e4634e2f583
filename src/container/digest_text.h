// DigestText: the MD5 of a byte string written as 32 lowercase hexadecimal
// characters, digest byte 0 first, high nibble first. Compared byte-wise.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "container/md5.h"

namespace zorvanel {

inline constexpr std::size_t kDigestTextLength = 32;

[[nodiscard]] std::string DigestTextOf(const Md5Digest& digest);
[[nodiscard]] std::string DigestText(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string DigestText(std::string_view text);

}  // namespace zorvanel
