// SaveScreenshot: the whole screen as the user sees it, saved as a PNG file
// for the build's artifacts, so a person can look at what a test saw.
#pragma once

#include <string>

namespace zorvanel::ui {

// path: a Windows path; true once the file is written.
bool SaveScreenshot(const std::string& path);

// The build's artifacts folder (build/mingw/artifacts) as a Windows path,
// made when missing.
[[nodiscard]] std::string ArtifactsFolder();

}  // namespace zorvanel::ui
