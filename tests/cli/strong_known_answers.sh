#!/usr/bin/env bash
# The strong format against an independent implementation: the known-answer
# files written by tests/data/strong_known_answers/strong_format.py (PyNaCl, made from
# docs/FORMAT.md alone) open with zorvanel-cli to their plain files, and a file
# zorvanel-cli writes opens with that script's reader. A misreading of the
# format shared by our writer and our reader cannot pass here.
#
#   strong_known_answers.sh ZORVANEL_CLI KNOWN_ANSWERS_FOLDER
set -euo pipefail

cli=$1
answers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in strong_empty strong_exact_chunk strong_chinese_password; do
  "$cli" decrypt -q -p "$answers/$name.password" "$answers/$name.zvn" "$work/$name.out"
  cmp "$work/$name.out" "$answers/$name.plain"
done

head -c 200000 /dev/urandom >"$work/plain"
printf '口令 secret\n' >"$work/pw"
ZORVANEL_TEST_ARGON2=1,8192 "$cli" encrypt -q -s -p "$work/pw" "$work/plain" "$work/ours.zvn"
/usr/bin/python3 "$answers/strong_format.py" read "$work/pw" "$work/ours.zvn" "$work/read.out"
cmp "$work/read.out" "$work/plain"
# The script's reader is strict too: one changed byte of ours is refused.
/usr/bin/python3 - "$work/ours.zvn" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[1000] ^= 1
open(path, "wb").write(data)
PY
if /usr/bin/python3 "$answers/strong_format.py" read "$work/pw" "$work/ours.zvn" "$work/bad.out" 2>/dev/null; then
  echo "the reader took a changed file" >&2
  exit 1
fi
echo "strong known answers: both ways"
