// BatchProgressLine: how far a run over many files has come, drawn on
// standard error in place: a bar, files done of all, percent of the bytes and
// MB/s, fitted to the terminal's width. Only meant for a terminal.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "jobs/batch_run.h"

namespace zorvanel {

// One line no wider than width columns (the bar shrinks, and goes when there is no room for it).
[[nodiscard]] std::string BatchProgressText(const BatchProgress& progress, double elapsedSeconds, int width);

class BatchProgressLine {
 public:
  BatchProgressLine(std::FILE* stream, int width);
  ~BatchProgressLine();
  BatchProgressLine(const BatchProgressLine&) = delete;
  BatchProgressLine& operator=(const BatchProgressLine&) = delete;

  void Show(const BatchProgress& progress);
  // Blanks the line so a message can stand alone; the next Show draws again.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* stream_;
  int width_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
  std::size_t drawnWidth_ = 0;
  std::size_t filesShown_ = 0;
  bool drawn_ = false;
};

}  // namespace zorvanel
