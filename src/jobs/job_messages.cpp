/*
 * Sends a job's errors, successes and caption texts to its window, in the language read when the
 * JobMessages was made.
 */
#include "jobs/job_messages.h"

namespace zorvanel {

void JobMessages::ShowError(Text message) {
  window_.ShowMessage(text(message), MessageIcon::Error, text(Text::ErrorTitle));
}

void JobMessages::ShowSuccess(std::string_view message) {
  window_.ShowMessage(message, MessageIcon::Information, text(Text::SuccessTitle));
}

void JobMessages::SetCaption(Text caption) { window_.SetCaption(text(caption)); }

void CaptionWhileWorking::Started() {
  shown_ = true;
  messages_.SetCaption(word_);
}

void CaptionWhileWorking::Finished() {
  // Restores the caption only if Started swapped it, so a second Finished call sets nothing.
  if (shown_) messages_.SetCaption(Text::ProductCaption);
  shown_ = false;
}

}  // namespace zorvanel
