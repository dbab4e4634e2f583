#!/bin/sh
# The strong format between the Windows zorvanel-cli.exe (under Wine, its
# libsodium built with MinGW-w64) and the Linux zorvanel-cli, both ways, with
# a Chinese password: one file, a run over several files, and a stream on the
# Windows side. Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   strong_interop.sh <emulator> <zorvanel-cli.exe> <zorvanel-cli>
set -eu
emulator=$1 windows=$2 linux=$3

if [ ! -x "$linux" ]; then
  echo "no Linux zorvanel-cli at $linux (build the linux preset first): skipped"
  exit 77
fi

# Cheap key derivations; the files carry their cost, so either side opens them.
export ZORVANEL_TEST_ARGON2=1,8192
work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-strong-interop.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\n' '密码测试42' > password.txt
head -c 200000 /dev/urandom > plain.bin
mkdir in
head -c 70000 /dev/urandom > in/a.bin
: > in/empty.bin

"$emulator" "$windows" encrypt -q -s -p password.txt plain.bin from-windows.zvn
"$linux" decrypt -q -p password.txt from-windows.zvn opened-on-linux.bin
cmp plain.bin opened-on-linux.bin

"$linux" encrypt -q -s -p password.txt plain.bin from-linux.zvn
"$emulator" "$windows" decrypt -q -p password.txt from-linux.zvn opened-on-windows.bin
cmp plain.bin opened-on-windows.bin

"$emulator" "$windows" encrypt -q -s -p password.txt -t windows-run in
"$linux" decrypt -q -p password.txt -t linux-back windows-run
cmp in/a.bin linux-back/windows-run/in/a.bin.zvn 2>/dev/null && exit 1
cmp in/a.bin linux-back/windows-run/in/a.bin
cmp in/empty.bin linux-back/windows-run/in/empty.bin

"$emulator" "$windows" encrypt -s -p password.txt plain.bin - > streamed.zvn
"$linux" verify -q -p password.txt streamed.zvn
"$emulator" "$windows" decrypt -p password.txt streamed.zvn - > streamed.bin
cmp plain.bin streamed.bin
echo "strong interop: both directions give the original bytes"
