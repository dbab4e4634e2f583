// ScopedHandle: a handle of the system closed when its scope ends, by the
// function that closes handles of its kind (CloseHandle for files, FindClose
// for a folder's listing).
#pragma once

#include <windows.h>

namespace zorvanel {

template <BOOL(WINAPI* CloseFunction)(HANDLE)>
class BasicScopedHandle {
 public:
  explicit BasicScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~BasicScopedHandle() {
    if (valid()) (void)CloseFunction(handle_);
  }
  BasicScopedHandle(const BasicScopedHandle&) = delete;
  BasicScopedHandle& operator=(const BasicScopedHandle&) = delete;

  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

using ScopedHandle = BasicScopedHandle<&::CloseHandle>;
using ScopedFindHandle = BasicScopedHandle<&::FindClose>;

}  // namespace zorvanel
