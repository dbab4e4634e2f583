// PageLanesChoice: which page lanes formulation this process uses. The
// fastest one depends on the processor, so it is found by timing every
// formulation on a small sample the first time the cipher has more than one
// page to do, and kept for the rest of the process.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "container/page_cipher.h"
#include "container/page_lanes.h"

namespace zorvanel {

// Names a formulation to use instead of measuring (e.g. "lanes2-u32"), so a
// benchmark can time each one through the real program. A name that matches
// none is ignored: the process measures as usual.
inline constexpr const char* kPageLanesVariable = "ZORVANEL_PAGE_CIPHER";

struct PageLanesTiming {
  const PageLanesFormulation* formulation;
  double nanosecondsPerByte;  // the best of a few repetitions; infinite when every one was interrupted
};

// Times every formulation on the sample, interleaved over a few rounds so
// that one interruption cannot decide, and keeps each one's best.
[[nodiscard]] std::vector<PageLanesTiming> TimePageLanesFormulations();

struct PageLanesChoice {
  const PageLanesFormulation* formulation = nullptr;
  bool named = false;           // taken from kPageLanesVariable
  std::string ignoredName;      // what kPageLanesVariable held when it named nothing known
  std::vector<PageLanesTiming> timings;  // empty when named
  std::chrono::nanoseconds cost{};       // the time choosing took
};

// The choice of this process, made on the first call (thread-safe).
[[nodiscard]] const PageLanesChoice& ChosenPageLanes();

// XORs the page keystream as XorPageKeystreamFunction describes, with the
// chosen formulation. A range of fewer than two whole pages has nothing to
// step in lock-step and goes one page at a time without asking for the
// choice, so short work (a small file) never pays for the timing.
void XorPageKeystream(const KeyDigest& digest, std::int64_t position, std::span<const std::uint32_t> pageWords,
                      std::span<const std::uint8_t> source, std::span<std::uint8_t> bytes);

}  // namespace zorvanel
