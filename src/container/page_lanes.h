// PageLanes: the page keystream of a run of consecutive pages, computed by
// stepping several pages' RC4 states in lock-step; same bytes as PageCipher.
// There are several formulations of that loop. Every one gives the same
// bytes; which is fastest depends on the processor (see page_lanes_choice.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "container/page_cipher.h"

namespace zorvanel {

// The most pages any formulation steps at once.
inline constexpr int kMostPageLanes = 4;

// XORs the keystream of file positions [position, position + bytes.size())
// into bytes; source may be bytes itself (in place) or another buffer of the
// same size (enciphering while copying costs the same as in place).
// pageWords[k] is the PageWord of page position / 4096 + k; REQUIRES one word
// for every page the range touches and position >= 0. The plain prefix is the
// caller's business: every byte given is transformed.
using XorPageKeystreamFunction = void (*)(const KeyDigest& digest, std::int64_t position,
                                          std::span<const std::uint32_t> pageWords,
                                          std::span<const std::uint8_t> source, std::span<std::uint8_t> bytes);

// One formulation: how many pages its core steps together and how wide its
// permutation entries are. RC4's output loop is a single chain of dependent
// loads and stores; independent pages interleaved on one core fill the gaps
// in that chain, but some processors lose more than they gain beyond two
// lanes, and byte entries are faster on some and slower on others.
struct PageLanesFormulation {
  std::string_view name;  // e.g. "lanes2-u32"
  int lanes;
  XorPageKeystreamFunction xorPageKeystream;
  // The same core on a small sample, for timing: keys `lanes` made-up pages
  // and XORs the first length bytes of each into pages, which holds
  // kMostPageLanes pages of 4096 bytes. REQUIRES length <= 4096.
  void (*xorSample)(std::span<std::uint8_t> pages, std::size_t length);
};

// Every formulation, one lane before two, byte entries before 32-bit ones.
[[nodiscard]] std::span<const PageLanesFormulation> PageLanesFormulations();

// The formulation named name; nullptr when there is none.
[[nodiscard]] const PageLanesFormulation* FindPageLanesFormulation(std::string_view name);

// The number of pages [position, position + length) touches; 0 for length 0.
[[nodiscard]] std::int64_t PagesTouched(std::int64_t position, std::int64_t length);

}  // namespace zorvanel
