#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64 and runs every Windows test under
# Wine: the portable unit tests, the UI tests that drive the real Zorvanel.exe,
# and the file exchange with the Linux zorvanel-cli (when build/linux has it).
# Leaves screenshots of the main window, Chinese and English, in
# build/mingw/artifacts/, beside those the UI tests keep there (a job's
# dialogs above the on-top window, the queued files' tooltip, the windows at
# 96, 120, 144 and 192 dpi).
#
# Works headless (an Xvfb display of its own). Exits non-zero when anything fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/mingw
export ZORVANEL_WINEPREFIX="$root/$build/wineprefix"
# One run at a time: runs share the build folder, the Wine prefix and its registry.
mkdir -p build
exec 8>build/test-windows.lock
flock 8

# Installs what a fresh Debian machine lacks (MinGW-w64, Wine, Xvfb, the CJK
# and Wine fonts) and the zh_CN.UTF-8 locale, from which Wine takes its ANSI
# code page 936.
# shellcheck source=scripts/lib/deps.sh
source "$root/scripts/lib/deps.sh"
zorvanel_install_dependencies

# The main prefix, and one per DPI the window is tested at besides 96
# (scripts/wine-run.sh names them).
extra_dpis=(120 144 192)
prefixes=("$ZORVANEL_WINEPREFIX")
for dpi in "${extra_dpis[@]}"; do prefixes+=("$ZORVANEL_WINEPREFIX-dpi$dpi"); done
stop_wine_servers() {
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; done
}
xvfb_pid=
cleanup() {
  stop_wine_servers
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# A Wine session left from an earlier run may sit on another display.
stop_wine_servers
if [ -z "${DISPLAY:-}" ]; then
  display=:97
  while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=":$(( ${display#:} + 1 ))"; done
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ ! -e "/tmp/.X11-unix/X${display#:}" ] && [ "$tries" -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  export DISPLAY="$display"
fi

# libsodium has no MinGW package: it is built once from Debian's source
# package and kept in a cache (the configure would do the same on its own).
sodium_prefix=$(scripts/lib/libsodium-mingw.sh)
cmake --preset mingw -DZORVANEL_LIBSODIUM_PREFIX="$sodium_prefix"
cmake --build --preset mingw -j2
# Tests in parallel once failed a run on a fresh machine ("wine client error:
# recvmsg: connection reset by peer"): a test met the Wine server as it shut
# down, which it does a moment after its last program ends. So the prefix is
# made here, alone and to the end (wineboot -i, then wineserver -w), and one
# server is kept for the whole run (the cleanup above stops it). The session's
# own programs (services and the like) are started here too, with no output:
# started by the first test, they would hold its output open, and ctest would
# wait for them.
for dpi in 96 "${extra_dpis[@]}"; do
  ZORVANEL_WINE_DPI=$dpi scripts/wine-run.sh --prepare
done
for prefix in "${prefixes[@]}"; do WINEPREFIX="$prefix" wineserver -p; done
for dpi in 96 "${extra_dpis[@]}"; do
  ZORVANEL_WINE_DPI=$dpi scripts/wine-run.sh wineboot </dev/null >/dev/null 2>&1
done
tests_status=0
# A test that fails is run once more, and ctest says so in its output: the UI
# tests drive real windows through Wine and an X server, whose focus and
# z-order settle asynchronously, and one such test once failed a clean run on
# a busy machine and passed on every repeat. A fault that is really there
# fails both times.
ctest --preset mingw -j2 --timeout 600 --repeat until-pass:2 || tests_status=$?

# The main window as a user sees it, in each language, for the build's
# artifacts (main-window-zh.png, main-window-en.png). It opens centred, 282 x 171
# at 96 dpi, so its place follows from the size of the screen.
screenshot() {
  local language=$1
  command -v import >/dev/null 2>&1 || { echo "test-windows: no ImageMagick, no screenshot"; return 0; }
  mkdir -p "$build/artifacts"
  ZORVANEL_LANGUAGE=$language scripts/wine-run.sh "$build/src/app/win32/Zorvanel.exe" &
  local program=$! screen="$build/artifacts/screen.png" width height
  sleep 10  # start-up and the first paint of every control, on a busy machine too
  if timeout 30 import -window root "$screen"; then
    read -r width height < <(identify -format '%w %h\n' "$screen")
    convert "$screen" -crop "282x171+$(( (width - 282) / 2 ))+$(( (height - 171) / 2 ))" +repage \
      "$build/artifacts/main-window-$language.png"
    rm -f "$screen"
  else
    echo "test-windows: screenshot failed"
  fi
  kill "$program" 2>/dev/null || true
  # The next language's window opens in the same place: this one must be gone.
  scripts/wine-run.sh taskkill /im Zorvanel.exe /f >/dev/null 2>&1 || true
}
screenshot zh
screenshot en
if [ "$tests_status" -ne 0 ]; then
  echo "test-windows: some Windows tests failed" >&2
  exit "$tests_status"
fi
echo "test-windows: all Windows tests passed"
