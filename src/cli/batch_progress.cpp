#include "cli/batch_progress.h"

#include <algorithm>
#include <array>

namespace zorvanel {
namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kSmallestBar = 5;

}  // namespace

std::string BatchProgressText(const BatchProgress& progress, double elapsedSeconds, int width) {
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
  if (room < kSmallestBar) return tail.substr(1, static_cast<std::size_t>(std::max(width - 1, 0)));
  const int filled = static_cast<int>(fraction * room);
  std::string line = "[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(room - filled), ' ');
  line += "]";
  line += tail;
  return line;
}

BatchProgressLine::BatchProgressLine(std::FILE* stream, int width) : stream_(stream), width_(width) {}

BatchProgressLine::~BatchProgressLine() { Clear(); }

void BatchProgressLine::Show(const BatchProgress& progress) {
  const Clock::time_point now = Clock::now();
  // A finished file always shows; in between, a few redraws a second are plenty.
  const bool fileFinished = progress.filesDone != filesShown_;
  if (drawn_ && !fileFinished && now - lastDrawn_ < kRedrawInterval) return;
  filesShown_ = progress.filesDone;
  const std::chrono::duration<double> elapsed = now - start_;
  const std::string line = BatchProgressText(progress, elapsed.count(), width_);
  std::fprintf(stream_, "\r%s", line.c_str());
  if (line.size() < drawnWidth_) std::fprintf(stream_, "%s\r%s", std::string(drawnWidth_ - line.size(), ' ').c_str(), line.c_str());
  std::fflush(stream_);
  drawnWidth_ = line.size();
  lastDrawn_ = now;
  drawn_ = true;
}

void BatchProgressLine::Clear() {
  if (!drawn_) return;
  std::fprintf(stream_, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
  std::fflush(stream_);
  drawn_ = false;
  drawnWidth_ = 0;
}

}  // namespace zorvanel
