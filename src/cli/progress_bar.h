// ProgressBar: draws how far a job has come through the content on standard
// error (bar, percent, MB/s), redrawing one line in place at most a few times
// a second. Only meant for a terminal; Finish ends the line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/status_line.h"
#include "payload/progress.h"

namespace zorvanel {

// The text of one bar line for done of total bytes after elapsed seconds.
[[nodiscard]] std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsedSeconds);

class ProgressBar final : public ProgressListener {
 public:
  // derivingLabel: what the line says while a key is derived.
  ProgressBar(std::FILE* stream, std::string derivingLabel)
      : line_(stream), derivingLabel_(std::move(derivingLabel)) {}

  void Advanced(std::int64_t done, std::int64_t total) override;
  void DerivingKey() override;
  // Clears the bar so the next message starts on a clean line.
  void Finish();

 private:
  StatusLine line_;
  std::string derivingLabel_;
};

}  // namespace zorvanel
