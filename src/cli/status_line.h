// StatusLine: one line of standard error redrawn in place (a progress line),
// at most a few times a second, and blanked before a message so the message
// stands alone (Say does both in one call). Only meant for a terminal.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace zorvanel {

// One line on standard error (see WriteStandardError), where no status line is drawn.
void SayLine(std::string_view text);

class StatusLine {
 public:
  explicit StatusLine(std::FILE* stream) : stream_(stream) {}
  ~StatusLine() { Clear(); }
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  // Whether a redraw is worth it now: always the first time and when asked
  // to be forced, otherwise once the last one is a moment old.
  [[nodiscard]] bool Due(bool forced) const;
  // Seconds since the line was made, for the speed shown on it.
  [[nodiscard]] double ElapsedSeconds() const;
  // Draws line over what was there, blanking what a longer line left.
  void Draw(const std::string& line);
  // Blanks the line; the next Draw starts afresh.
  void Clear();
  // Blanks the line and writes text as a line of its own in its place.
  void Say(std::string_view text);

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* stream_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
  std::size_t drawnWidth_ = 0;
  bool drawn_ = false;
};

}  // namespace zorvanel
