#!/usr/bin/env bash
# Installs what is missing, builds Zorvanel and starts it: the desktop window
# when it was built and a display is there, otherwise the command-line tool's help.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
# shellcheck source=scripts/lib/deps.sh
source "$repo_root/scripts/lib/deps.sh"

zorvanel_install_dependencies
echo "== Building"
cmake --preset linux >/dev/null
cmake --build --preset linux --parallel 2

find_program() {
  find "$repo_root/build/linux" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1
}

window="$(find_program zorvanel)"
cli="$(find_program zorvanel-cli)"
if [ -n "$window" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  echo "== Starting $window"
  exec "$window" "$@"
fi
if [ -n "$window" ]; then
  echo "The window program is built ($window), but there is no display to show it on."
fi
echo "== $cli --help"
exec "$cli" --help
