#!/bin/sh
# Files go both ways between the Windows program (under Wine) and the Linux
# zorvanel-cli, with a Chinese password and a Chinese file name:
#   the command line encrypts, the window decrypts;
#   the window encrypts, the command line decrypts.
# Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   interop.sh <emulator> <zorvanel_ui_test.exe> <Zorvanel.exe> <zorvanel-cli>
set -eu
emulator=$1 harness=$2 program=$3 cli=$4

if [ ! -x "$cli" ]; then
  echo "no Linux zorvanel-cli at $cli (build the linux preset first): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-interop.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s\n' '密码测试42' > "$work/password.txt"
head -c 200000 /dev/urandom > "$work/文件.bin"
head -c 150000 /dev/urandom > "$work/plain.bin"

"$cli" encrypt -q -p "$work/password.txt" "$work/plain.bin" "$work/from-cli.zvl"
ZORVANEL_INTEROP_FOLDER="$work" "$emulator" "$harness" "$program" --gtest_filter='InteropTest.*'
"$cli" decrypt -q -p "$work/password.txt" "$work/from-window.zvl" "$work/opened-by-cli.bin"

cmp "$work/文件.bin" "$work/opened-by-cli.bin"
cmp "$work/plain.bin" "$work/opened-by-window.bin"
echo "interop: both directions give the original bytes"
