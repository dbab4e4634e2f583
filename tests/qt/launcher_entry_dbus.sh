#!/bin/sh
# Runs a long job of the Qt window on this session bus while dbus-monitor
# watches it, and finds the launcher entry's progress signal for the desktop
# entry: a bar shown part way, and taken away at the end.
# Usage (inside dbus-run-session): launcher_entry_dbus.sh DBUS-MONITOR PROGRESS-WINDOW-TEST
set -eu
monitor=$1
test_program=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$monitor" --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" >"$log" 2>&1 &
monitor_pid=$!
sleep 1
"$test_program" --gtest_filter='*LongEncrypt*'
sleep 1
kill "$monitor_pid"
wait "$monitor_pid" 2>/dev/null || true
grep -q 'member=Update' "$log" || { echo "no Update signal seen"; cat "$log"; exit 1; }
grep -q 'string "application://zorvanel.desktop"' "$log" || { echo "not for zorvanel.desktop"; exit 1; }
grep -A1 'string "progress-visible"' "$log" | grep -q 'boolean true' || { echo "bar never shown"; exit 1; }
grep -A1 'string "progress-visible"' "$log" | tail -1 | grep -q 'boolean false' || { echo "bar left on"; exit 1; }
echo "launcher entry signals seen: $(grep -c 'member=Update' "$log")"
