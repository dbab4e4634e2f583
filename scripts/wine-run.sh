#!/bin/sh
# Runs a Windows program under Wine the way the tests need it: a throwaway
# Wine prefix inside the build tree, a locale (Chinese unless told otherwise,
# so the ANSI code page is 936), and an X display (an Xvfb of our own when
# none is given).
#
#   scripts/wine-run.sh program.exe [arguments...]
#   scripts/wine-run.sh --prepare      only make the prefix ready, then return
#
# Environment: ZORVANEL_WINEPREFIX (default build/mingw/wineprefix),
# ZORVANEL_XVFB_DISPLAY (default :97, used only when DISPLAY is unset),
# ZORVANEL_WINE_LOCALE (default zh_CN.UTF-8; en_US.UTF-8 gives an English
# Windows with code page 1252). Wine takes the locale from these variables
# whether or not Linux has it installed. ZORVANEL_WINE_DPI (96 unless set):
# the screen's dots per inch; another DPI gets a prefix of its own beside the
# first (wineprefix-dpi144), since Wine reads it only when its server starts
# and gives every monitor the same.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${ZORVANEL_WINEPREFIX:-$root/build/mingw/wineprefix}"
dpi=${ZORVANEL_WINE_DPI:-96}
[ "$dpi" = 96 ] || WINEPREFIX="$WINEPREFIX-dpi$dpi"
locale=${ZORVANEL_WINE_LOCALE:-zh_CN.UTF-8}
export LANG="$locale" LC_ALL="$locale"
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
mkdir -p "$WINEPREFIX"

start_xvfb() {
  display=${ZORVANEL_XVFB_DISPLAY:-:97}
  number=${display#:}
  if [ ! -e "/tmp/.X11-unix/X$number" ]; then
    # setsid: the display outlives this script and serves the later runs;
    # scripts/test-windows.sh stops it at the end.
    setsid Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    tries=0
    while [ ! -e "/tmp/.X11-unix/X$number" ] && [ "$tries" -lt 100 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
  fi
  export DISPLAY="$display"
}

# The first run creates the prefix (about ten seconds); later runs reuse it.
# The lock keeps parallel tests from creating it twice.
prepare_prefix() {
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.zorvanel-ready-2" ]; then
      wineboot -i >/dev/null 2>&1 || true
      # There is no window manager: Wine draws the title bars itself, and does
      # not wait for a manager to withdraw a closed window (two seconds each).
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      if [ "$dpi" != 96 ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
      fi
      wineserver -w
      touch "$WINEPREFIX/.zorvanel-ready-2"
    fi
  ) 9>"$WINEPREFIX/.lock"
}

[ -n "${DISPLAY:-}" ] || start_xvfb
prepare_prefix
[ "${1:-}" != "--prepare" ] || exit 0
exec wine "$@"
