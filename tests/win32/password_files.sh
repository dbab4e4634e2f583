#!/bin/sh
# A password file means the same password on Windows and on Linux, whichever
# system wrote it: files encrypted by the Windows zorvanel-cli (under Wine)
# open with the Linux one and the reverse, with a Chinese password saved as
# UTF-8 (a Linux editor), UTF-8 with a byte order mark and code page 936
# (Notepad on a Chinese Windows), each with its own line end.
# Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   password_files.sh <emulator> <zorvanel-cli.exe> <zorvanel-cli>
set -eu
emulator=$1 windows_cli=$2 linux_cli=$3

if [ ! -x "$linux_cli" ]; then
  echo "no Linux zorvanel-cli at $linux_cli (build the linux preset first): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-password-files.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
password='密码测试42'
printf '%s\n' "$password" > utf8.txt
printf '\357\273\277%s\r\n' "$password" > bom.txt
printf '%s\r\n' "$password" | iconv -f UTF-8 -t GBK > gbk.txt
printf '%s\n' '密码测试43' | iconv -f UTF-8 -t GBK > other-gbk.txt
head -c 100000 /dev/urandom > plain.bin

windows() { "$emulator" "$windows_cli" "$@"; }
linux() { "$linux_cli" "$@"; }
failures=0
expect() {  # expect <exit code> <what> <command...>
  wanted=$1 what=$2
  shift 2
  status=0
  "$@" >/dev/null 2>&1 || status=$?
  if [ "$status" -ne "$wanted" ]; then
    echo "FAILED: $what: exit $status, expected $wanted"
    failures=$((failures + 1))
  fi
}

for maker in linux windows; do
  for made_with in utf8 bom gbk; do
    encrypted="$maker-$made_with.zvl"
    expect 0 "$maker encrypts with $made_with" "$maker" encrypt -q -p "$made_with.txt" plain.bin "$encrypted"
    for opener in linux windows; do
      for opened_with in utf8 bom gbk; do
        out="$encrypted.$opener-$opened_with.bin"
        expect 0 "$opener decrypts $encrypted with $opened_with" "$opener" decrypt -q -p "$opened_with.txt" \
          "$encrypted" "$out"
        cmp -s plain.bin "$out" || { echo "FAILED: $out differs"; failures=$((failures + 1)); }
      done
      expect 4 "$opener refuses $encrypted with another password" "$opener" verify -q -p other-gbk.txt "$encrypted"
    done
  done
done

# Every maker and every form gives the very same file.
for encrypted in linux-bom.zvl linux-gbk.zvl windows-utf8.zvl windows-bom.zvl windows-gbk.zvl; do
  cmp -s linux-utf8.zvl "$encrypted" || { echo "FAILED: $encrypted differs from linux-utf8.zvl"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] || exit 1
echo "password files: every form opens every file on both systems"
