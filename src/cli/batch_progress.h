// BatchProgressLine: how far a run over many files has come, drawn on
// standard error in place: a bar, files done of all, percent of the bytes and
// MB/s, fitted to the terminal's width. Only meant for a terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "cli/status_line.h"
#include "engine/batch_run.h"

namespace zorvanel {

// One line no wider than width columns (the bar shrinks, and goes when there is no room for it).
[[nodiscard]] std::string BatchProgressText(const BatchProgress& progress, double elapsedSeconds, int width);

class BatchProgressLine {
 public:
  BatchProgressLine(std::FILE* stream, int width) : line_(stream), width_(width) {}

  void Show(const BatchProgress& progress);
  // Shows label until the next Show (a key derivation, which moves no bytes).
  void ShowStage(const std::string& label);
  // Blanks the line so a message can stand alone; the next Show draws again.
  void Clear();
  // Blanks the line and writes text as a line of its own in its place.
  void Say(std::string_view text) { line_.Say(text); }

 private:
  StatusLine line_;
  int width_;
  std::size_t filesShown_ = 0;
};

}  // namespace zorvanel
