/*
 * Derives the window's texts from the latest status: Update stores it and resets the speed
 * baseline when a stage starts afresh, and the other members read that stored status. Speed
 * divides the bytes done since the baseline by the time since it, where now_ is the time of the
 * last update.
 */
#include "app/progress_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvanel {
namespace {

// Less than this gives a speed that jumps about; the window says it is
// still estimating instead.
constexpr std::chrono::milliseconds kShortestMeasure{400};
constexpr double kBytesPerMegabyte = 1000.0 * 1000.0;

Text StageWord(JobStage stage) {
  switch (stage) {
    case JobStage::DerivingKey: return Text::DerivingKeyCaption;
    case JobStage::Encrypting: return Text::EncryptingCaption;
    case JobStage::Verifying: return Text::VerifyingCaption;
    case JobStage::Decrypting: return Text::DecryptingCaption;
  }
  // Fallback after the switch for a stage value outside the listed ones.
  return Text::EncryptingCaption;
}

}  // namespace

void ProgressView::Update(const JobStatus& status, Clock::time_point now) {
  // A byte count lower than the last one is taken as counting afresh and restarts the baseline, as
  // a new stage does.
  const bool freshStage = !measuring_ || status.stage != status_.stage || status.bytesDone < status_.bytesDone;
  status_ = status;
  now_ = now;
  if (!freshStage) return;
  measuring_ = true;
  since_ = now;
  bytesAtStart_ = status.bytesDone;
}

int ProgressView::Percent() const {
  if (status_.bytesTotal <= 0) return 0;
  // Multiplying before dividing keeps precision: 1,500 of 4,000 bytes gives 37, and the clamp
  // holds the result to 0..100.
  return static_cast<int>(std::clamp<std::int64_t>(status_.bytesDone * 100 / status_.bytesTotal, 0, 100));
}

std::string ProgressView::Title(Language language) const {
  return std::string(TextOf(StageWord(status_.stage), language));
}

std::string ProgressView::FileLine(Language language) const {
  if (status_.fileCount <= 1) return status_.file;
  const std::string number = std::to_string(status_.fileNumber);
  const std::string count = std::to_string(status_.fileCount);
  if (status_.filesAtWork <= 1) return FormatText(Text::ProgressFileOf, language, {number, count, status_.file});
  return FormatText(Text::ProgressFilesAtOnce, language,
                    {number, count, status_.file, std::to_string(status_.filesAtWork)});
}

double ProgressView::Speed() const {
  const auto elapsed = std::chrono::duration<double>(now_ - since_);
  // Below kShortestMeasure the speed reads 0, which Detail shows as still estimating.
  if (!measuring_ || now_ - since_ < kShortestMeasure) return 0;
  return static_cast<double>(status_.bytesDone - bytesAtStart_) / elapsed.count();
}

std::string ProgressView::Detail(Language language) const {
  const double speed = Speed();
  if (speed <= 0) return std::string(TextOf(Text::ProgressEstimating, language));
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f", speed / kBytesPerMegabyte);
  const double left = static_cast<double>(std::max<std::int64_t>(status_.bytesTotal - status_.bytesDone, 0));
  // Time left rounds up: 25,000,000 bytes left at 12,500,000 bytes a second gives 0:02, while
  // 25,000,001 bytes gives 0:03.
  const auto seconds = static_cast<std::int64_t>(std::ceil(left / speed));
  return FormatText(Text::ProgressSpeed, language, {megabytes, ClockText(seconds)});
}

std::string ClockText(std::int64_t seconds) {
  char text[32];
  // For example, 59 s gives 0:59 and 3725 s gives 1:02:05.
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  }
  return text;
}

}  // namespace zorvanel
