/*
 * Shows the combined progress of the open jobs on the launcher icon. Each job, keyed by its
 * address, records its fraction in shown_. Any call that changes the map resends the mean of all
 * fractions through the current LauncherSignal. By default that is one process-wide
 * SessionBusSignal, which sends a D-Bus signal.
 */
#include "launcher_entry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace zorvanel::qt {
namespace {

// The signal as docks (Plank, Dash to Dock, KDE's task manager, ...) read it.
class SessionBusSignal final : public LauncherSignal {
 public:
  void Send(double progress, bool visible) override {
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/com/example/zorvanel/launcher"),
                                                      QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                      QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("progress-visible"), visible);
    message << QStringLiteral("application://zorvanel.desktop") << properties;
    QDBusConnection::sessionBus().send(message);  // no session bus: nothing to tell
  }
};

SessionBusSignal& SessionBus() {
  static SessionBusSignal signal;
  return signal;
}

}  // namespace

LauncherEntry& LauncherEntry::Instance() {
  static LauncherEntry entry;
  return entry;
}

LauncherEntry::LauncherEntry() : signal_(&SessionBus()) {}

void LauncherEntry::UseSignal(LauncherSignal* signal) { signal_ = signal != nullptr ? signal : &SessionBus(); }

void LauncherEntry::Showing(const void* job, double progress) {
  const auto known = shown_.find(job);
  if (known != shown_.end() && known->second == progress) return;  // nothing new for the dock
  shown_[job] = progress;
  Send();
}

void LauncherEntry::Gone(const void* job) {
  // A job that is unknown or already removed sends nothing.
  if (shown_.erase(job) == 0) return;
  Send();
}

void LauncherEntry::Send() {
  // With no job left, the bar is hidden by sending 0 with visible false.
  if (shown_.empty()) return signal_->Send(0, false);
  double sum = 0;
  for (const auto& [job, progress] : shown_) sum += progress;
  // This is a plain mean that ignores job size: jobs at 0.2 and 0.6 show 0.4.
  signal_->Send(sum / static_cast<double>(shown_.size()), true);
}

}  // namespace zorvanel::qt
