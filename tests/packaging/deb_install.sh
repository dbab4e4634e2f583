#!/bin/sh
# The Debian package installed into a throw-away root with dpkg-deb -x: every
# dependency it declares is satisfied on this machine, the extracted
# zorvanel-cli encrypts and decrypts, and the extracted window program finds
# all its libraries and opens its window on a virtual display.
#
#   deb_install.sh <package.deb> <version>
set -eu

# Run by the main part below on a virtual display of its own: starts the
# window program with a file and waits until the display lists a window with
# the program's caption (or the program ends first).
if [ "${1:-}" = --window ]; then
  "$2" "$3" &
  window=$!
  trap 'kill "$window" 2>/dev/null || true' EXIT
  tries=0
  while [ "$tries" -lt 300 ]; do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Zorvanel"'; then exit 0; fi
    kill -0 "$window" 2>/dev/null || { echo "zorvanel ended before its window opened"; exit 1; }
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "no window named Zorvanel after 30 s"
  exit 1
fi

deb=$1 version=$2

. "$(dirname "$0")/checks.sh"
start_checks "deb install"

echo "== dependencies"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ +//' >"$work/depends"
while read -r package relation wanted; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
  if [ "$status" != installed ]; then
    fail "dependency $package is not installed"
  elif [ -n "$relation" ]; then
    relation=${relation#(} wanted=${wanted%)}
    dpkg --compare-versions "$installed" "$relation" "$wanted" || fail "$package $installed is not $relation $wanted"
  fi
done <"$work/depends"

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

echo "== zorvanel-cli"
[ "$("$bin/zorvanel-cli" --version | head -n 1)" = "zorvanel-cli $version" ] || fail "--version says '$("$bin/zorvanel-cli" --version)'"
printf '%s\n' '密码 password' >"$work/password.txt"
head -c 300000 /dev/urandom >"$work/报告.bin"
if "$bin/zorvanel-cli" encrypt -q -p "$work/password.txt" "$work/报告.bin" &&
   "$bin/zorvanel-cli" decrypt -q -p "$work/password.txt" "$work/已加密_报告.bin"; then
  cmp -s "$work/报告.bin" "$work/已解密_报告.bin" || fail "decrypting gave other bytes than were encrypted"
else
  fail "the extracted zorvanel-cli could not encrypt and decrypt"
fi

echo "== zorvanel"
if ldd "$bin/zorvanel" | grep -q 'not found'; then
  fail "libraries of zorvanel are missing:"
  ldd "$bin/zorvanel" | grep 'not found'
fi

if ! xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' sh "$0" --window "$bin/zorvanel" "$work/报告.bin" \
     >"$work/window.log" 2>&1; then
  fail "the extracted zorvanel did not open its window:"
  cat "$work/window.log"
fi

end_checks "the extracted programs run"
