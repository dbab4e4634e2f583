#!/bin/sh
# zorvanel-cli.exe --remove-source under Wine, beside the Linux zorvanel-cli
# given the same command line in a folder set up alike: both must agree on
# the exit code, the lines on standard error and every file left behind.
#   - one file (a Chinese name) and a batch (Chinese and emoji names, a
#     sub-folder) lose their sources when all is well, both ways; folders stay;
#   - a source whose output fails (the target exists) stays, as does one with
#     another hard link, each with its line and exit code;
#   - the password file, in a walked folder and through a hard link, is
#     encrypted with the rest but stays, with its own line and exit 2;
#   - a source named through a symbolic link stays, and so does the file it
#     points to, inside or outside the walked folder (Wine shows a Unix link
#     as a plain file: the path the opened file is known by tells it);
#   - a read-only source, which Windows may not delete, stays with
#     "无权删除源文件，源文件未删除！" and exit 2, its output written (Linux
#     removes such a file from a folder it may write, as rm does).
# Exit 77 (skipped) when the Linux zorvanel-cli has not been built.
#
#   remove_source.sh <emulator> <zorvanel-cli.exe> <zorvanel-cli>
set -eu
emulator=$1 windows_cli=$2 linux_cli=$3

if [ ! -x "$linux_cli" ]; then
  echo "no Linux zorvanel-cli at $linux_cli (build the linux preset first): skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvanel-remove-source.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
export ZORVANEL_LANGUAGE=zh
printf 'secret kx7mpq\n' > pw.txt
head -c 300000 /dev/urandom > content.bin
mkdir win lin

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# in_both <command...>: the same preparation in each tool's folder.
in_both() {
  for side in win lin; do (cd "$work/$side" && "$@"); done
}

# both <arguments...>: the same command line through each tool, each in its
# own folder. Sets status (the Windows tool's exit code) and said (its lines,
# without the CR of Windows line ends); fails unless the Linux tool agrees on
# both and the two folders hold the same files with the same bytes.
both() {
  status=0
  (cd win && "$emulator" "$windows_cli" "$@") > /dev/null 2> win.err || status=$?
  linux_status=0
  (cd lin && "$linux_cli" "$@") > /dev/null 2> lin.err || linux_status=$?
  said=$(tr -d '\r' < win.err | tr '\\' /)
  [ "$status" -eq "$linux_status" ] || fail "$*: exit $status on Windows, $linux_status on Linux"
  [ "$said" = "$(cat lin.err)" ] || fail "$*: Windows says '$said', Linux says '$(cat lin.err)'"
  diff -r win lin > /dev/null || fail "$*: the files left differ: $(diff -r win lin | head -5)"
}

windows() {
  status=0
  (cd win && "$emulator" "$windows_cli" "$@") > /dev/null 2> win.err || status=$?
  said=$(tr -d '\r' < win.err)
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$2: exit $status, not $1 ($said)"
}
gone() {
  [ ! -e "win/$1" ] || fail "$1 is still there"
}
kept() {
  cmp -s "win/$1" "$2" || fail "$1 is not kept as it was"
}

# One file, there and back, under a Chinese name and the default names.
in_both cp ../content.bin '机密 笔记.txt'
both encrypt --remove-source -p ../pw.txt '机密 笔记.txt'
expect_status 0 "encrypt one file"
gone '机密 笔记.txt'
[ -f 'win/已加密_机密 笔记.txt' ] || fail "no encrypted output of one file"
both decrypt --remove-source -p ../pw.txt '已加密_机密 笔记.txt'
expect_status 0 "decrypt one file"
gone '已加密_机密 笔记.txt'
kept '已解密_机密 笔记.txt' content.bin

# A batch, there and back: every source goes, every folder stays.
make_documents() {
  mkdir -p docs/机密
  cp ../content.bin docs/a.bin
  printf 'b' > docs/机密/b.txt
  printf 'smile' > 'docs/😀 smile.txt'
}
in_both make_documents
both encrypt -q --remove-source -p ../pw.txt -t out docs
expect_status 0 "encrypt a batch"
gone docs/a.bin
gone docs/机密/b.txt
gone 'docs/😀 smile.txt'
[ -d win/docs/机密 ] || fail "a source folder went"
# The folder "out" as the SOURCE, not "out/docs": each tool spells a path with its own separator.
both decrypt -q --remove-source -p ../pw.txt -t back out
expect_status 0 "decrypt a batch"
gone out/docs/已加密_a.bin
gone 'out/docs/已加密_😀 smile.txt'
kept back/out/docs/已解密_a.bin content.bin
[ "$(cat 'win/back/out/docs/已解密_😀 smile.txt')" = smile ] || fail "the emoji-named file did not come back"

# A failed output (the target exists) keeps the source, both ways.
prepare_taken() {
  cp ../content.bin notes.txt
  "$linux_cli" encrypt -q -p ../pw.txt notes.txt notes.enc
  printf 'taken' > taken.enc
  printf 'taken' > taken.txt
}
in_both prepare_taken
both encrypt --remove-source -p ../pw.txt notes.txt taken.enc
[ "$status" -ne 0 ] || fail "encrypt onto an existing target exits 0"
kept notes.txt content.bin
[ "$(cat win/taken.enc)" = taken ] || fail "the existing target was changed"
cp win/notes.enc notes.enc.before
both decrypt --remove-source -p ../pw.txt notes.enc taken.txt
[ "$status" -ne 0 ] || fail "decrypt onto an existing target exits 0"
kept notes.enc notes.enc.before
[ "$(cat win/taken.txt)" = taken ] || fail "the existing target was changed"

# A batch in which one output fails: that source stays, the others go.
make_partly_taken() {
  mkdir -p part/sub
  cp ../content.bin part/free.bin
  cp ../content.bin part/sub/taken.bin
  mkdir -p partout/part/sub
  printf 'taken' > partout/part/sub/已加密_taken.bin
}
in_both make_partly_taken
both encrypt -q --remove-source -p ../pw.txt -t partout part
[ "$status" -ne 0 ] || fail "a batch with a failed output exits 0"
kept part/sub/taken.bin content.bin
gone part/free.bin

# A source with another hard link stays, both ways.
in_both ln notes.txt 'second name.txt'
both encrypt --remove-source -p ../pw.txt notes.txt linked.enc
expect_status 2 "encrypt a linked source"
[ "$said" = "源文件还有其他硬链接，未删除！" ] || fail "a linked source: $said"
kept notes.txt content.bin
in_both ln notes.enc 'second name.enc'
both decrypt --remove-source -p ../pw.txt notes.enc linked.txt
expect_status 2 "decrypt a linked source"
kept notes.enc notes.enc.before

# The password file is worked on like the files beside it, but stays.
make_keyed() {
  mkdir -p keyed
  printf 'secret kx7mpq\n' > keyed/pw.txt
  ln keyed/pw.txt keyed/hard.txt
  printf 'a' > keyed/a.txt
}
in_both make_keyed
both encrypt -q --remove-source -p keyed/pw.txt -t keyout keyed
expect_status 2 "encrypt a folder holding the password file"
[ "$said" = "keyed/hard.txt: 源文件是密码文件，未删除！
keyed/pw.txt: 源文件是密码文件，未删除！" ] || fail "the password file in a walked folder: $said"
kept keyed/pw.txt pw.txt
gone keyed/a.txt
windows verify -q -p ../pw.txt keyout
expect_status 0 "verify the outputs made with the password file among them"

# Links: the link and the file it points to both stay.
make_links() {
  mkdir -p linked
  cp ../content.bin outside.bin
  cp ../content.bin linked/real.bin
  ln -s ../outside.bin linked/out.bin
  ln -s real.bin linked/in.bin
  ln -s outside.bin alone.bin
}
in_both make_links
both encrypt -q --remove-source -p ../pw.txt -t linkout linked
expect_status 2 "encrypt a folder holding links"
[ "$said" = "linked/in.bin: 源文件是链接，链接和它指向的文件都未删除！
linked/out.bin: 源文件是链接，链接和它指向的文件都未删除！
linked/real.bin: 源文件是本次处理中某个链接指向的文件，未删除！" ] || fail "links in a walked folder: $said"
[ -L win/linked/in.bin ] && [ -L win/linked/out.bin ] || fail "a link in the walked folder went"
kept outside.bin content.bin
kept linked/real.bin content.bin
both encrypt --remove-source -p ../pw.txt alone.bin alone.enc
expect_status 2 "encrypt through a link"
[ "$said" = "源文件是链接，链接和它指向的文件都未删除！" ] || fail "a source named through a link: $said"
[ -L win/alone.bin ] || fail "the link named went"
kept outside.bin content.bin

# A read-only source: Windows may not delete it, so it stays and the line says so.
cp content.bin win/read-only.txt
chmod a-w win/read-only.txt
windows encrypt --remove-source -p ../pw.txt read-only.txt read-only.enc
expect_status 2 "encrypt a read-only source"
[ "$said" = "无权删除源文件，源文件未删除！" ] || fail "a read-only source to encrypt: $said"
kept read-only.txt content.bin
chmod a-w win/read-only.enc
windows decrypt --remove-source -p ../pw.txt read-only.enc read-only.back
expect_status 2 "decrypt a read-only source"
[ "$said" = "无权删除源文件，源文件未删除！" ] || fail "a read-only source to decrypt: $said"
[ -f win/read-only.enc ] || fail "the read-only encrypted source went"
kept read-only.back content.bin

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "remove source: the Windows tool removes and keeps sources as the Linux one does"
