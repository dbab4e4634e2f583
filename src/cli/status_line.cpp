/*
 * Keeps one redrawn line on a stream. Draw writes over that line after a carriage return, and Due
 * keeps later redraws at least 100 ms apart. Clear or Say blanks the line so other output starts
 * clean.
 */
#include "cli/status_line.h"

#include "platform/console.h"

namespace zorvanel {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

void SayLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  WriteStandardError(line);
}

bool StatusLine::Due(bool forced) const { return !drawn_ || forced || Clock::now() - lastDrawn_ >= kRedrawInterval; }

double StatusLine::ElapsedSeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void StatusLine::Draw(const std::string& line) {
  std::fprintf(stream_, "\r%s", line.c_str());
  if (line.size() < drawnWidth_) {
    // A shorter line would leave the tail of the longer one behind. Spaces cover it, and the line
    // is written again so the cursor ends right after the text. Example: 40 drawn, 35 now gives 5
    // spaces.
    std::fprintf(stream_, "%s\r%s", std::string(drawnWidth_ - line.size(), ' ').c_str(), line.c_str());
  }
  std::fflush(stream_);
  drawnWidth_ = line.size();
  lastDrawn_ = Clock::now();
  drawn_ = true;
}

// Plain spaces work on every console.
void StatusLine::Clear() {
  // With nothing drawn there is nothing to blank, so no stray carriage return goes out.
  if (!drawn_) return;
  std::fprintf(stream_, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
  std::fflush(stream_);
  drawn_ = false;
  drawnWidth_ = 0;
}

void StatusLine::Say(std::string_view text) {
  Clear();
  SayLine(text);
}

}  // namespace zorvanel
