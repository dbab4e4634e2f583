#include "cli/progress_bar.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

constexpr int kBarWidth = 30;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  const double fraction = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
  const int filled = static_cast<int>(fraction * kBarWidth);
  const double megabytesPerSecond =
      elapsedSeconds > 0.0 ? static_cast<double>(done) / kBytesPerMegabyte / elapsedSeconds : 0.0;
  std::array<char, 64> numbers{};
  std::snprintf(numbers.data(), numbers.size(), "] %3d%%  %.1f MB/s", static_cast<int>(fraction * 100.0),
                megabytesPerSecond);
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
  line += numbers.data();
  return line;
}

ProgressBar::ProgressBar(std::FILE* stream) : stream_(stream) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Advanced(std::int64_t done, std::int64_t total) {
  const Clock::time_point now = Clock::now();
  const bool complete = done >= total;
  if (drawn_ && !complete && now - lastDrawn_ < kRedrawInterval) return;
  const std::chrono::duration<double> elapsed = now - start_;
  const std::string line = ProgressLine(done, total, elapsed.count());
  std::fprintf(stream_, "\r%s", line.c_str());
  drawnWidth_ = line.size();
  std::fflush(stream_);
  lastDrawn_ = now;
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  // Blank the line out (plain spaces work on every console): the message
  // that follows stands alone.
  std::fprintf(stream_, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
  std::fflush(stream_);
  drawn_ = false;
}

}  // namespace zorvanel
