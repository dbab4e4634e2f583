// Screen picture: the whole Wine screen saved as a PNG file beside the
// build's other artifacts, for a person to look at what a test saw.
#pragma once

#include <string>

namespace zorvanel::ui {

// Saves the screen as name (e.g. "save-dialog-above.png") in the artifacts
// folder: ZORVANEL_ARTIFACTS_DIR when set, else the build's artifacts/.
// False when it could not be saved; a test goes on without the picture.
bool SaveScreenPicture(const std::string& name);

}  // namespace zorvanel::ui
