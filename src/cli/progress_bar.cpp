/*
 * Builds the text of one progress bar line and hands it to a StatusLine, which decides when a
 * redraw is due and does the drawing.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

constexpr int kBarWidth = 30;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

}  // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  // A zero or negative total counts as finished, and done beyond total is capped, so the bar never
  // runs past its 30 cells.
  const double fraction = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
  // Example: 45 of 100 bytes gives 0.45 * 30 = 13.5, truncated to 13 filled cells and 17 blank
  // ones.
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

void ProgressBar::Advanced(std::int64_t done, std::int64_t total) {
  // The update where done reaches total forces a draw, so the last line shown is at 100%.
  if (!line_.Due(done >= total)) return;
  line_.Draw(ProgressLine(done, total, line_.ElapsedSeconds()));
}

void ProgressBar::DerivingKey() { line_.Draw(derivingLabel_ + "..."); }

void ProgressBar::Finish() { line_.Clear(); }

}  // namespace zorvanel
