#!/bin/sh
# The Windows installer under Wine with the folders a user gives it:
#   a chosen folder that holds the user's files keeps them byte for byte, and
#   Zorvanel goes into a folder Zorvanel inside it; installing again over that
#   installation replaces its files in the same place; when that folder
#   Zorvanel holds the user's files too, setup installs nothing and exits 2;
#   while Zorvanel.exe runs, the uninstaller deletes nothing, keeps the Apps
#   entry and exits non-zero;
#   once it has ended, the uninstaller removes the folders the installer made
#   (C:\...\made\b\c: made, b and c) and keeps those that were there before or
#   hold the user's files.
#
#   windows_installer_folders.sh <wine-run.sh> <setup.exe>
set -eu
wine_run=$1 setup=$2

# shellcheck source=tests/packaging/wine_installer.sh
. "$(dirname "$0")/wine_installer.sh"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"
start_checks "windows installer folders"

# Everything happens under one folder of the test's own on drive C:.
top='C:\zorvanel-installer-folders'
top_unix=$(unix_path "$top")
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  remove_leftovers
  rm -rf "$top_unix" "$work"
}
trap cleanup EXIT
remove_leftovers
rm -rf "$top_unix"
mkdir -p "$top_unix"

installed_files='LICENSE.txt Zorvanel.exe uninstall.exe zorvanel-cli.exe'

# Every path under a folder but the subfolder the optional second argument
# names, and the checksum of every file, one a line.
listing() {
  (cd "$1" && find . -path "./${2:-.}" -prune -o -print | LC_ALL=C sort &&
    find . -path "./${2:-.}" -prune -o -type f -exec md5sum {} + | LC_ALL=C sort -k2)
}

# The uninstaller the way a script waits for it ("_?=" keeps it in the program
# that was started); the copy it leaves to remove itself ends before settle does.
uninstall_waiting() {
  status=0
  "$wine_run" "$1\\uninstall.exe" /S "_?=$1" || status=$?
  settle "${2:-}"
  return "$status"
}

echo "== a chosen folder with the user's files"
tools_unix="$top_unix/tools"
mkdir -p "$tools_unix"
printf 'The licence of my own project.\r\n' >"$tools_unix/LICENSE.txt"
head -c 5000 /dev/urandom >"$tools_unix/notes.bin"
listing "$tools_unix" >"$work/tools.before"
status=0
"$wine_run" "$setup" /S "/D=$top\\tools" || status=$?
[ "$status" -eq 0 ] || fail "setup.exe /S /D=<folder with files> exited with $status"
for file in $installed_files; do
  [ -f "$tools_unix/Zorvanel/$file" ] || fail "the install did not put $file into <folder>\\Zorvanel"
done
# The user's two files, byte for byte, and nothing else but the new folder.
listing "$tools_unix" Zorvanel >"$work/tools.installed"
cmp -s "$work/tools.before" "$work/tools.installed" ||
  { fail "the install changed the user's folder:"; diff "$work/tools.before" "$work/tools.installed" || true; }
[ "$(registered InstallLocation)" = "$top\\tools\\Zorvanel" ] ||
  fail "the Apps entry names $(registered InstallLocation), not $top\\tools\\Zorvanel"

# Installed again, over the installation or into the folder it was put in:
# the same place either way, its files written anew (an emptied one comes back).
for target in "$top\\tools\\Zorvanel" "$top\\tools"; do
  [ ! -d "$tools_unix/Zorvanel" ] || : >"$tools_unix/Zorvanel/LICENSE.txt"
  status=0
  "$wine_run" "$setup" /S "/D=$target" || status=$?
  [ "$status" -eq 0 ] || fail "installing again with /D=$target exited with $status"
  [ -s "$tools_unix/Zorvanel/LICENSE.txt" ] || fail "installing again with /D=$target did not replace the installed files"
  [ ! -e "$tools_unix/Zorvanel/Zorvanel" ] || fail "installing again with /D=$target went into <installation>\\Zorvanel"
  listing "$tools_unix" Zorvanel >"$work/tools.again"
  cmp -s "$work/tools.before" "$work/tools.again" || fail "installing again with /D=$target changed the user's folder"
  [ "$(registered InstallLocation)" = "$top\\tools\\Zorvanel" ] ||
    fail "after installing again with /D=$target, the Apps entry names $(registered InstallLocation)"
done

status=0
uninstall_waiting "$top\\tools\\Zorvanel" || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status"
listing "$tools_unix" >"$work/tools.uninstalled"
cmp -s "$work/tools.before" "$work/tools.uninstalled" ||
  { fail "the uninstall did not leave the user's folder as it was:"; diff "$work/tools.before" "$work/tools.uninstalled" || true; }

echo "== a chosen folder whose Zorvanel folder holds the user's files too"
mkdir -p "$top_unix/full/Zorvanel"
printf 'mine\r\n' >"$top_unix/full/LICENSE.txt"
printf 'mine too\r\n' >"$top_unix/full/Zorvanel/LICENSE.txt"
listing "$top_unix/full" >"$work/full.before"
status=0
"$wine_run" "$setup" /S "/D=$top\\full" || status=$?
[ "$status" -eq 2 ] || fail "setup.exe /S /D=<folder with files, and a Zorvanel with files> exited with $status, not 2"
listing "$top_unix/full" >"$work/full.after"
cmp -s "$work/full.before" "$work/full.after" ||
  { fail "the refused install changed the user's folder:"; diff "$work/full.before" "$work/full.after" || true; }
[ -z "$(registered InstallLocation)" ] || fail "the refused install made an Apps entry"

echo "== uninstalling while Zorvanel runs"
made="$top\\made\\b\\c"
made_unix="$top_unix/made/b/c"
"$wine_run" "$setup" /S "/D=$made" || fail "setup.exe /S /D=$made exited with $?"
listing "$made_unix" >"$work/made.installed"
apps_entry=$("$wine_run" reg query "$uninstall_key" | tr -d '\r')
program="$made\\Zorvanel.exe"
"$wine_run" "$program" >/dev/null 2>&1 &
program_pid=$!
tries=0
until ps -eo args= | grep -qiF "$program"; do
  [ "$tries" -lt 300 ] || { fail "Zorvanel.exe did not start within 30 s"; break; }
  sleep 0.1
  tries=$((tries + 1))
done
sleep 1  # its window up, as a user would have it
# The check means something only when this Wine keeps a running program's
# file, as Windows does.
"$wine_run" cmd /c del "$program" >/dev/null 2>&1 || true
[ -e "$made_unix/Zorvanel.exe" ] || fail "Wine let the running Zorvanel.exe be deleted; nothing below is tested"

status=0
uninstall_waiting "$made" "$program" || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller waited for exited with 0 while Zorvanel.exe ran"
# The registered command: no exit code to read, but the same outcome.
"$wine_run" "$made\\uninstall.exe" /S || true
settle "$program"
kill -0 "$program_pid" 2>/dev/null || fail "Zorvanel.exe ended during the uninstall attempts"
listing "$made_unix" >"$work/made.refused"
cmp -s "$work/made.installed" "$work/made.refused" ||
  { fail "the uninstall deleted files while Zorvanel.exe ran:"; diff "$work/made.installed" "$work/made.refused" || true; }
[ "$("$wine_run" reg query "$uninstall_key" | tr -d '\r')" = "$apps_entry" ] ||
  fail "the uninstall changed the Apps entry while Zorvanel.exe ran"
[ -e "$start_menu_unix/Zorvanel.lnk" ] || fail "the uninstall removed the Start-menu shortcut while Zorvanel.exe ran"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
settle
status=0
uninstall_waiting "$made" || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status after Zorvanel.exe ended"
[ ! -e "$top_unix/made" ] || fail "the uninstall left folders the installer made: $(cd "$top_unix" && find made)"
[ -d "$top_unix" ] || fail "the uninstall removed $top, which was there before"
[ -z "$(registered InstallLocation)" ] || fail "the uninstall left the Apps entry"
[ ! -e "$start_menu_unix/Zorvanel.lnk" ] || fail "the uninstall left the Start-menu shortcut"

echo "== a folder the installer made, holding a file of the user's"
"$wine_run" "$setup" /S "/D=$top\\kept\\b\\c" || fail "setup.exe /S /D=$top\\kept\\b\\c exited with $?"
head -c 3000 /dev/urandom >"$work/mine.bin"
cp "$work/mine.bin" "$top_unix/kept/b/mine.bin"
status=0
uninstall_waiting "$top\\kept\\b\\c" || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status"
printf '%s\n' . ./b ./b/mine.bin >"$work/kept.expected"
(cd "$top_unix/kept" && find . | LC_ALL=C sort) >"$work/kept.left"
cmp -s "$work/kept.expected" "$work/kept.left" ||
  { fail "the uninstall did not leave exactly kept, kept\\b and the user's file:"; diff "$work/kept.expected" "$work/kept.left" || true; }
cmp -s "$work/mine.bin" "$top_unix/kept/b/mine.bin" || fail "the user's file changed"

end_checks "the user's files stay, the uninstall is whole or nothing, the made folders go"
