// The payload of an encrypted file: where each field sits, in file positions.
// 0 PayloadMagic (plain) | 4 password digest | 36 content digest | 68 length N | 72 content.
#pragma once

#include <cstdint>

namespace zorvanel {

inline constexpr std::int32_t PayloadMagic = 20071217;
inline constexpr std::int32_t kPayloadPlainPrefix = 4;
inline constexpr std::int64_t kPasswordDigestPosition = 4;
inline constexpr std::int64_t kContentDigestPosition = 36;
inline constexpr std::int64_t kContentLengthPosition = 68;
inline constexpr std::int64_t kContentPosition = 72;
// The length word is signed 32-bit, so content stays below 2 GiB.
inline constexpr std::int64_t kMaxContentLength = 2147483647;

}  // namespace zorvanel
