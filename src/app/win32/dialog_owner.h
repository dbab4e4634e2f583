// DialogOwner: an invisible top-most window made on the calling thread for
// one dialog of a job and destroyed with this object. A dialog it owns is
// top-most too, so the always-on-top main window cannot cover it; the modal
// dialog disables only this owner, so the main window stays usable and other
// jobs go on meanwhile.
#pragma once

#include <windows.h>

namespace zorvanel {

class DialogOwner {
 public:
  // over: the screen rectangle the owner stands on; the system places the
  // dialog by its owner, so it opens where the main window is.
  explicit DialogOwner(const RECT& over);
  ~DialogOwner();
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;

  // nullptr when the window could not be made: the dialog then has no owner.
  [[nodiscard]] HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

}  // namespace zorvanel
