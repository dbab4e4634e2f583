/*
 * Builds and draws a one-line progress display for a run over many files. BatchProgressText turns
 * a progress snapshot, the elapsed seconds and a width into the text. BatchProgressLine passes
 * that text to its StatusLine when the line says a redraw is due, and it remembers the file count
 * it last drew.
 */
#include "cli/batch_progress.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr int kSmallestBar = 5;

}  // namespace

std::string BatchProgressText(const BatchProgress& progress, double elapsedSeconds, int width) {
  // Bytes drive the fraction when there are any. With none, files drive it, and with neither the
  // run reads as complete rather than dividing by zero.
  const double fraction =
      progress.bytesTotal > 0
          ? std::clamp(static_cast<double>(progress.bytesDone) / static_cast<double>(progress.bytesTotal), 0.0, 1.0)
          : (progress.filesTotal > 0 ? static_cast<double>(progress.filesDone) / static_cast<double>(progress.filesTotal)
                                     : 1.0);
  const double megabytesPerSecond =
      elapsedSeconds > 0.0 ? static_cast<double>(progress.bytesDone) / kBytesPerMegabyte / elapsedSeconds : 0.0;
  std::array<char, 96> numbers{};
  std::snprintf(numbers.data(), numbers.size(), " %zu/%zu  %3d%%  %.1f MB/s", progress.filesDone, progress.filesTotal,
                static_cast<int>(fraction * 100.0), megabytesPerSecond);
  const std::string tail = numbers.data();
  // The last column stays empty: some terminals wrap as soon as it is written.
  const int room = width - 1 - static_cast<int>(tail.size()) - 2;
  // When that is fewer than five cells, only the tail shows, without its leading space and cut to
  // width - 1 columns.
  if (room < kSmallestBar) return tail.substr(1, static_cast<std::size_t>(std::max(width - 1, 0)));
  const int filled = static_cast<int>(fraction * room);
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(room - filled), ' ');
  line += "]";
  line += tail;
  return line;
}

void BatchProgressLine::Show(const BatchProgress& progress) {
  // A finished file always shows; in between, a few redraws a second are plenty.
  if (!line_.Due(progress.filesDone != filesShown_)) return;
  filesShown_ = progress.filesDone;
  line_.Draw(BatchProgressText(progress, line_.ElapsedSeconds(), width_));
}

void BatchProgressLine::ShowStage(const std::string& label) { line_.Draw(label + "..."); }

void BatchProgressLine::Clear() { line_.Clear(); }

}  // namespace zorvanel
