#!/bin/sh
# The Windows zorvanel-cli (under Wine) with "-" for standard input and
# output: bytes pass untranslated both ways (0x1A, CR LF, lone CR and LF, every
# byte value), the encrypted stream is byte for byte what the Linux tool
# writes, round trips through pipes and files, and a tampered stream puts
# nothing out. Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   streams.sh <emulator> <zorvanel-cli.exe> <zorvanel-cli>
set -eu
emulator=$1 windows_cli=$2 linux_cli=$3

if [ ! -x "$linux_cli" ]; then
  echo "no Linux zorvanel-cli at $linux_cli (build the linux preset first): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-streams.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'secret\n' > pw.txt
# Text-mode traps first, then every byte value, then random bytes across pages.
{
  printf 'line one\r\nline two\n\032after the Ctrl-Z\rlone CR\r\n\032\032'
  i=0
  while [ $i -lt 256 ]; do printf "\\$(printf %o $i)"; i=$((i + 1)); done
  head -c 300000 /dev/urandom
  printf '\r\n\032'
} > data.bin

windows() { "$emulator" "$windows_cli" "$@"; }
linux() { "$linux_cli" "$@"; }
failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

linux encrypt -q -p pw.txt data.bin linux.enc

windows encrypt -p pw.txt - - < data.bin > from-stdin.enc || fail "encrypt - - exits $?"
cmp -s from-stdin.enc linux.enc || fail "encrypt - - differs from the Linux file"
windows encrypt -p pw.txt data.bin - > from-file.enc || fail "encrypt data.bin - exits $?"
cmp -s from-file.enc linux.enc || fail "encrypt data.bin - differs from the Linux file"
cat data.bin | windows encrypt -p pw.txt - piped.enc 2> piped.err || fail "encrypt - piped.enc exits $?"
cmp -s piped.enc linux.enc || fail "encrypt - piped.enc differs from the Linux file"

windows decrypt -p pw.txt - - < linux.enc > back1.bin || fail "decrypt - - exits $?"
cmp -s back1.bin data.bin || fail "decrypt - - gives other bytes"
windows decrypt -p pw.txt linux.enc - > back2.bin || fail "decrypt linux.enc - exits $?"
cmp -s back2.bin data.bin || fail "decrypt linux.enc - gives other bytes"
cat linux.enc | windows decrypt -p pw.txt - back3.bin 2>/dev/null || fail "decrypt - back3.bin exits $?"
cmp -s back3.bin data.bin || fail "decrypt - back3.bin gives other bytes"
windows verify -q -p pw.txt - < linux.enc || fail "verify - exits $?"

status=0
cat data.bin | windows encrypt -p pw.txt - - | windows decrypt -p pw.txt - - > round.bin || status=$?
[ "$status" -eq 0 ] || fail "encrypt - - | decrypt - - exits $status"
cmp -s round.bin data.bin || fail "the pipeline round trip gives other bytes"

# A byte changed near the end: every earlier chunk deciphers well, yet nothing goes out.
size=$(wc -c < linux.enc)
cp linux.enc bad.enc
printf 'X' | dd of=bad.enc bs=1 seek=$((size - 5)) conv=notrunc 2>/dev/null
status=0
windows decrypt -p pw.txt - - < bad.enc > tampered.out 2>/dev/null || status=$?
[ "$status" -eq 5 ] || fail "a tampered stream exits $status, not 5"
[ ! -s tampered.out ] || fail "a tampered stream put bytes on standard output"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "standard streams: all passed"
