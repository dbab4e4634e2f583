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

}  // namespace zorvanel::qt
