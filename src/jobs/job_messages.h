// JobMessages: how a window job speaks to the user: texts in the language the window spoke when the job started, errors
// and successes in message boxes with their fixed titles, and the progress
// word in the caption while the content is worked on.
#pragma once

#include <string>
#include <string_view>

#include "jobs/job_window.h"
#include "payload/progress.h"
#include "texts/texts.h"

namespace zorvanel {

class JobMessages {
 public:
  explicit JobMessages(JobWindow& window) : window_(window), language_(window.ReadLanguage()) {}

  [[nodiscard]] std::string_view text(Text which) const { return TextOf(which, language_); }
  [[nodiscard]] Language language() const { return language_; }
  void ShowError(Text message);
  void ShowSuccess(std::string_view message);
  void SetCaption(Text caption);

 private:
  JobWindow& window_;
  Language language_;
};

// Shows a progress word in the caption from the moment the engine starts on
// the content, and puts the product caption back when finished.
class CaptionWhileWorking : public ProgressListener {
 public:
  CaptionWhileWorking(JobMessages& messages, Text word) : messages_(messages), word_(word) {}
  void Started() override;
  void Advanced(std::int64_t, std::int64_t) override {}
  // Puts "Zorvanel" back if the progress word was shown.
  void Finished();

 private:
  JobMessages& messages_;
  Text word_;
  bool shown_ = false;
};

}  // namespace zorvanel
