// QtJobProgress: a job's side of its Qt progress window, the display every
// front end shares (see ProgressState).
#pragma once

#include "app/progress_state.h"

namespace zorvanel::qt {

using QtJobProgress = SharedJobProgress;

}  // namespace zorvanel::qt
