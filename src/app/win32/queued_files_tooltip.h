// QueuedFilesTooltip: the path box's tooltip while the box holds several
// paths: their count and each path on a line of its own, in the window's
// language. One path or none needs no list, and then no tooltip shows. It
// only reads the box: the box's text stays the list the jobs read.
#pragma once

#include <windows.h>

#include "texts/texts.h"

namespace zorvanel {

class QueuedFilesTooltip {
 public:
  // Made for pathBox, a control of window. Without it (the system refused the
  // tooltip) the box still works; the list just is not shown.
  void Attach(HINSTANCE instance, HWND window, HWND pathBox);
  // Follows the box's text as it stands now; called whenever the text or the
  // window's language changes.
  void Follow(Language language);

 private:
  HWND tooltip_ = nullptr;
  HWND window_ = nullptr;
  HWND pathBox_ = nullptr;
};

}  // namespace zorvanel
