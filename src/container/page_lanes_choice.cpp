#include "container/page_lanes_choice.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace zorvanel {
namespace {

using Clock = std::chrono::steady_clock;

// The sample: an eighth of a page per lane, enough for every formulation's speed
// to show, small enough that choosing costs well under a tenth of a
// millisecond on a processor of ordinary speed.
constexpr std::size_t kSampleBytesPerLane = 512;
constexpr int kTimingRounds = 3;
// After the first round only formulations within this factor of the fastest
// are timed again: the slow ones (a third of the speed here and there) cannot
// win, and they cost the most time.
constexpr double kContenderFactor = 2.0;

// A clock that ticks coarsely (some systems count in 100 ns steps) would
// round one sample down to nothing; such a sample is repeated until the
// clock has moved on a little, within a bound.
constexpr auto kShortestTiming = std::chrono::microseconds(1);
constexpr int kMostSampleRepeats = 16;
// A sample that took longer than this was interrupted (the slowest
// formulation needs a few microseconds): it is not counted, so the
// interruption can neither decide the choice nor drop a formulation from
// the later rounds.
constexpr auto kInterrupted = std::chrono::microseconds(50);
// Used when no sample could be timed (a clock that never moved, or every
// sample interrupted): two lanes of 32-bit entries were never far from the
// best on any processor measured.
constexpr std::string_view kUntimedFormulation = "lanes2-u32";

// The time of a formulation not timed yet, or whose every sample was interrupted.
constexpr double kNotTimed = std::numeric_limits<double>::infinity();

bool IsContender(double time, double fastest) { return time == kNotTimed || time <= kContenderFactor * fastest; }

double NanosecondsPerByte(const PageLanesFormulation& formulation, std::span<std::uint8_t> pages) {
  const Clock::time_point start = Clock::now();
  Clock::duration elapsed{};
  int repeats = 0;
  do {
    formulation.xorSample(pages, kSampleBytesPerLane);
    elapsed = Clock::now() - start;
  } while (++repeats < kMostSampleRepeats && elapsed < kShortestTiming);
  if (elapsed > kInterrupted) return kNotTimed;
  return std::chrono::duration<double, std::nano>(elapsed).count() /
         static_cast<double>(kSampleBytesPerLane * formulation.lanes * repeats);
}

const PageLanesFormulation& Fastest(const std::vector<PageLanesTiming>& timings) {
  const PageLanesTiming& fastest =
      *std::min_element(timings.begin(), timings.end(),
                        [](const auto& a, const auto& b) { return a.nanosecondsPerByte < b.nanosecondsPerByte; });
  const double time = fastest.nanosecondsPerByte;
  if (time <= 0 || time == kNotTimed) {
    return *FindPageLanesFormulation(kUntimedFormulation);
  }
  return *fastest.formulation;
}

PageLanesChoice Choose() {
  const Clock::time_point start = Clock::now();
  PageLanesChoice choice;
  if (const char* name = std::getenv(kPageLanesVariable); name != nullptr && *name != '\0') {
    choice.formulation = FindPageLanesFormulation(name);
    choice.named = choice.formulation != nullptr;
    if (!choice.named) choice.ignoredName = name;
  }
  if (!choice.named) {
    choice.timings = TimePageLanesFormulations();
    choice.formulation = &Fastest(choice.timings);
  }
  choice.cost = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
  return choice;
}

// The formulation for ranges too short to have lanes: any one of them steps
// a lone page the same way.
const PageLanesFormulation& OnePageAtATime() { return PageLanesFormulations().front(); }

}  // namespace

std::vector<PageLanesTiming> TimePageLanesFormulations() {
  std::vector<std::uint8_t> pages(kMostPageLanes * static_cast<std::size_t>(kPageSize));
  std::vector<PageLanesTiming> timings;
  for (const PageLanesFormulation& formulation : PageLanesFormulations()) {
    timings.push_back({&formulation, kNotTimed});
  }
  double fastest = kNotTimed;
  for (int round = 0; round < kTimingRounds; ++round) {
    const double fastestBeforeRound = fastest;
    for (PageLanesTiming& timing : timings) {
      if (!IsContender(timing.nanosecondsPerByte, fastestBeforeRound)) continue;
      timing.nanosecondsPerByte = std::min(timing.nanosecondsPerByte, NanosecondsPerByte(*timing.formulation, pages));
      fastest = std::min(fastest, timing.nanosecondsPerByte);
    }
  }
  return timings;
}

const PageLanesChoice& ChosenPageLanes() {
  static const PageLanesChoice choice = Choose();
  return choice;
}

void XorPageKeystream(const KeyDigest& digest, std::int64_t position, std::span<const std::uint32_t> pageWords,
                      std::span<const std::uint8_t> source, std::span<std::uint8_t> bytes) {
  const bool hasLanes = bytes.size() >= 2 * static_cast<std::size_t>(kPageSize);
  const PageLanesFormulation& formulation = hasLanes ? *ChosenPageLanes().formulation : OnePageAtATime();
  formulation.xorPageKeystream(digest, position, pageWords, source, bytes);
}

}  // namespace zorvanel
