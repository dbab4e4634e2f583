// Message box: the one look of every box the window shows, one OK button, the
// icon none, error or information. Shown texts use LF where the system's
// texts carry CR LF.
#pragma once

#include <QMessageBox>
#include <memory>
#include <string_view>

#include "jobs/job_window.h"

namespace zorvanel::qt {

[[nodiscard]] std::unique_ptr<QMessageBox> NewMessageBox(std::string_view text, MessageIcon icon,
                                                         std::string_view title);

// A question with two buttons, goOn (accepts) and stop (rejects, also Esc and
// the close box, and the default, so that Enter pressed by habit goes nowhere).
// Object names "questionBox", "goOnButton" and "stopButton".
[[nodiscard]] std::unique_ptr<QMessageBox> NewQuestionBox(std::string_view text, std::string_view title,
                                                          std::string_view goOn, std::string_view stop);

}  // namespace zorvanel::qt
