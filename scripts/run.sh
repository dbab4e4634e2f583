#!/usr/bin/env bash
# Installs what is missing, builds Zorvanel and starts it: the desktop window
# when a display is there, otherwise the command-line tool's help. Only what
# the two Linux programs need is installed and built (the run preset: no
# tests, no benchmarks); scripts/test.sh and scripts/package.sh install and
# build the rest.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
# shellcheck source=scripts/lib/deps.sh
source "$repo_root/scripts/lib/deps.sh"

zorvanel_install_run_dependencies
echo "== Building"
cmake --preset run >/dev/null
cmake --build --preset run --parallel 2

window="$repo_root/build/run/src/app/qt/zorvanel"
cli="$repo_root/build/run/src/cli/zorvanel-cli"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "== Starting $window"
  exec "$window" "$@"
fi
echo "The window program is built ($window), but there is no display to show it on."
echo "== $cli --help"
exec "$cli" --help
