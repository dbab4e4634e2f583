// LauncherEntry: the progress that docks and task managers show on the
// program's launcher icon, read from the com.canonical.Unity.LauncherEntry
// signal on the session bus for the desktop entry zorvanel.desktop. With
// several jobs at once the icon shows how far they are together. GUI thread
// only.
#pragma once

#include <map>

namespace zorvanel::qt {

// Where the launcher's progress goes; the session bus unless a test records it.
class LauncherSignal {
 public:
  virtual ~LauncherSignal() = default;
  // progress from 0 to 1; visible false takes the bar away.
  virtual void Send(double progress, bool visible) = 0;
};

class LauncherEntry {
 public:
  // The one of the program.
  static LauncherEntry& Instance();

  // A job's window shows this fraction of its work (0 to 1).
  void Showing(const void* job, double progress);
  // A job's window is hidden or gone.
  void Gone(const void* job);

  // Sends to this signal from now on; nothing: the session bus again.
  void UseSignal(LauncherSignal* signal);

 private:
  LauncherEntry();
  void Send();

  LauncherSignal* signal_;
  std::map<const void*, double> shown_;
};

}  // namespace zorvanel::qt
