// PageLanes: the page keystream of a run of consecutive pages, computed by
// stepping several pages' RC4 states in lock-step; same bytes as PageCipher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "container/page_cipher.h"

namespace zorvanel {

// How many pages one core steps at once. RC4's output loop is a single chain
// of dependent loads and stores; independent pages interleaved on one core
// fill the gaps in that chain.
inline constexpr int kPageLanes = 4;

// XORs the keystream of file positions [position, position + bytes.size())
// into bytes; source may be bytes itself (in place) or another buffer of the
// same size (enciphering while copying costs the same as in place).
// pageWords[k] is the PageWord of page position / 4096 + k; REQUIRES one word
// for every page the range touches and position >= 0. The plain prefix is the
// caller's business: every byte given is transformed.
void XorPageKeystream(const KeyDigest& digest, std::int64_t position,
                      std::span<const std::uint32_t> pageWords,
                      std::span<const std::uint8_t> source, std::span<std::uint8_t> bytes);

// The number of pages [position, position + length) touches; 0 for length 0.
[[nodiscard]] std::int64_t PagesTouched(std::int64_t position, std::int64_t length);

}  // namespace zorvanel
