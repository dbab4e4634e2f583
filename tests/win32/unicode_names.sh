#!/bin/sh
# zorvanel-cli.exe under Wine on an English system (code page 1252) and on a
# Chinese one (936), with names no ANSI code page spells, 한국어 파일.txt and
# 😀 smile.txt, and a file at a path of more than 300 characters:
#   - each is encrypted and decrypted under the default names, which carry
#     the real characters 已加密_ / 已解密_;
#   - the encrypted bytes are those the Linux zorvanel-cli writes for the
#     same Chinese password, and the Linux one opens them;
#   - messages on a redirected standard error are UTF-8 without a byte order
#     mark, in the system's language;
#   - a file an older build made with a password typed on an English Windows
#     (its code page 1252 bytes, café as 63 61 66 E9) opens there, through
#     standard input too.
# Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   unicode_names.sh <emulator> <zorvanel-cli.exe> <zorvanel-cli>
set -eu
emulator=$1 windows_cli=$2 linux_cli=$3

if [ ! -x "$linux_cli" ]; then
  echo "no Linux zorvanel-cli at $linux_cli (build the linux preset first): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-unicode-names.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\n' '密码测试42' > chinese.txt
printf '%s\n' 'café' > cafe-utf8.txt
printf 'caf\351\n' > cafe-1252.txt
head -c 70000 /dev/urandom > plain.bin
# The fixture an older build made on an English Windows: the password's
# code page 1252 bytes are what a password file that is not UTF-8 keys with.
"$linux_cli" encrypt -q -p cafe-1252.txt plain.bin older-1252.zvl

a100=$(printf '%0100d' 0 | tr 0 a)
b100=$(printf '%0100d' 0 | tr 0 b)
c100=$(printf '%0100d' 0 | tr 0 c)
long_folder="$a100/$b100/$c100"
long_name="long $(printf '%040d' 0 | tr 0 n).txt"

failures=0
fail() {
  echo "FAILED ($locale): $*"
  failures=$((failures + 1))
}
windows() { "$emulator" "$windows_cli" "$@"; }
# The exit code of a command, its output thrown away.
status_of() {
  status=0
  "$@" >/dev/null 2>&1 || status=$?
  echo "$status"
}

# encrypt_and_decrypt <folder, Linux spelling> <folder, Windows spelling> <name>
encrypt_and_decrypt() {
  folder=$1 windows_folder=$2 name=$3
  source="$folder/$name" encrypted="$folder/已加密_$name" decrypted="$folder/已解密_$name"
  head -c 50000 /dev/urandom > "$source"
  [ "$(status_of windows encrypt -q -p chinese.txt "$windows_folder$name")" -eq 0 ] || fail "encrypt $source"
  [ -f "$encrypted" ] || { fail "no $encrypted"; return; }
  "$linux_cli" encrypt -q -p chinese.txt "$source" "$source.linux.zvl"
  cmp -s "$encrypted" "$source.linux.zvl" || fail "$encrypted differs from the Linux zorvanel-cli's"
  [ "$(status_of windows decrypt -q -p chinese.txt "$windows_folder已加密_$name")" -eq 0 ] || fail "decrypt $encrypted"
  cmp -s "$source" "$decrypted" || fail "$decrypted is not the original"
  "$linux_cli" decrypt -q -p chinese.txt "$encrypted" "$source.by-linux" && cmp -s "$source" "$source.by-linux" ||
    fail "the Linux zorvanel-cli does not open $encrypted"
}

for locale in en_US.UTF-8 zh_CN.UTF-8; do
  export ZORVANEL_WINE_LOCALE="$locale"
  mkdir -p "$locale/$long_folder"
  encrypt_and_decrypt "$locale" "$locale\\" '한국어 파일.txt'
  encrypt_and_decrypt "$locale" "$locale\\" '😀 smile.txt'
  long_windows_folder="$locale\\$a100\\$b100\\$c100\\"
  [ "$(printf '%s' "$work/$long_folder/$long_name" | wc -m)" -gt 300 ] || fail "the long path is not long"
  encrypt_and_decrypt "$locale/$long_folder" "$long_windows_folder" "$long_name"

  # Messages on a redirected standard error: UTF-8, no byte order mark, in
  # the system's language, the name spelled as it is.
  cp plain.bin "$locale/한국어 메시지.bin"
  windows encrypt -p chinese.txt "$locale\\한국어 메시지.bin" 2> "$locale/messages.txt" || fail "encrypt with messages"
  case $locale in
    en_*) said='Created the encrypted file "' ;;
    *) said='创建加密文件“' ;;
  esac
  grep -qF "$said$locale\\已加密_한국어 메시지.bin" "$locale/messages.txt" ||
    fail "message not in UTF-8 or not in the system's language: $(od -c "$locale/messages.txt" | head -3)"
  [ "$(head -c 3 "$locale/messages.txt" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "byte order mark"

  # The older build's file: on the English system the password's code page
  # 1252 bytes are tried when its code page 936 bytes are wrong.
  # Through standard input too: read as it comes into a file, and spooled
  # on its way to standard output.
  opened=$(status_of windows decrypt -q -p cafe-utf8.txt older-1252.zvl "$locale/older.bin")
  streamed=$(status_of windows decrypt -q -p cafe-utf8.txt - "$locale/older-streamed.bin" < older-1252.zvl)
  spooled=0
  windows decrypt -q -p cafe-utf8.txt - - < older-1252.zvl > "$locale/older-spooled.bin" 2>/dev/null || spooled=$?
  case $locale in
    en_*)
      [ "$opened" -eq 0 ] && cmp -s plain.bin "$locale/older.bin" || fail "the code page 1252 file does not open: $opened"
      [ "$streamed" -eq 0 ] && cmp -s plain.bin "$locale/older-streamed.bin" ||
        fail "the code page 1252 file does not open through standard input: $streamed"
      [ "$spooled" -eq 0 ] && cmp -s plain.bin "$locale/older-spooled.bin" ||
        fail "the code page 1252 file does not open through standard input to standard output: $spooled"
      ;;
    *)
      [ "$opened" -eq 4 ] || fail "the code page 1252 file opens where code page 936 has no é of that spelling: $opened"
      [ "$streamed" -eq 4 ] && [ "$spooled" -eq 4 ] ||
        fail "the code page 1252 stream opens where code page 936 has no é of that spelling: $streamed $spooled"
      ;;
  esac
done
[ "$(status_of "$linux_cli" verify -q -p cafe-utf8.txt older-1252.zvl)" -eq 4 ] ||
  fail "the Linux zorvanel-cli has no older spelling to try"

[ "$failures" -eq 0 ] || exit 1
echo "unicode names: every name and path opens on both systems, with the bytes the Linux zorvanel-cli writes"
