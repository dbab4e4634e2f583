#!/bin/sh
# The Windows installer under Wine with the installation folder spelled other
# ways: "C:\...\Tools\.\Zorvanel", the 8.3 short name of a folder on the way,
# other letter case and a trailing "\" all name the same folder, so installing
# again under any of them replaces the installation in place (no second copy
# nested in it), the Apps entry keeps naming that one folder, and the uninstall
# afterwards removes the Apps entry, the shortcuts and the Explorer verb.
# A /D= that names a file, or a folder below a file, installs nothing and
# exits 2. Neither setup.exe nor the uninstaller, with or without "_?=",
# leaves anything in %TEMP%.
#
#   windows_installer_spellings.sh <wine-run.sh> <setup.exe>
set -eu
wine_run=$1 setup=$2

# shellcheck source=tests/packaging/wine_installer.sh
. "$(dirname "$0")/wine_installer.sh"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"
start_checks "windows installer spellings"

top='C:\zorvanel-installer-spellings'
top_unix=$(unix_path "$top")
temp_unix=$(unix_path "$(wine_text '%TEMP%')")
cleanup() {
  remove_leftovers
  rm -rf "$top_unix" "$work"
}
trap cleanup EXIT
remove_leftovers
rm -rf "$top_unix"
mkdir -p "$top_unix/ZorvanelTools"
settle

temp_listing() { (cd "$temp_unix" && find . -maxdepth 1 | LC_ALL=C sort); }
temp_listing >"$work/temp.before"

folder="$top\\ZorvanelTools\\Zorvanel"
folder_unix="$top_unix/ZorvanelTools/Zorvanel"
# The short name Wine gives "ZorvanelTools", as "dir /x" shows it.
short=$("$wine_run" cmd /c "dir /x $top" | tr -d '\r' | awk '/<DIR>/ && / ZorvanelTools$/ { print $4 }')
case $short in
  *~*) ;;
  *) fail "no short name for \"ZorvanelTools\" (dir /x gave \"$short\")" ;;
esac
upper_top=$(printf '%s' "$top" | tr '[:lower:]' '[:upper:]')

"$wine_run" "$setup" /S "/D=$folder" || fail "setup.exe /S /D=$folder exited with $?"
settle
[ -f "$folder_unix/Zorvanel.exe" ] || fail "the first install put no Zorvanel.exe into $folder"

for spelling in "$top\\ZorvanelTools\\.\\Zorvanel" "$top\\ZorvanelTools\\sub\\..\\Zorvanel" \
  "$top\\$short\\Zorvanel" "$upper_top\\ZORVANELTOOLS\\zorvanel" "$folder\\"; do
  : >"$folder_unix/LICENSE.txt"
  status=0
  "$wine_run" "$setup" /S "/D=$spelling" || status=$?
  settle
  [ "$status" -eq 0 ] || fail "installing again with /D=$spelling exited with $status"
  [ -s "$folder_unix/LICENSE.txt" ] || fail "installing again with /D=$spelling did not replace the installed files"
  [ ! -e "$folder_unix/Zorvanel" ] || fail "installing again with /D=$spelling nested a second copy in the installation"
  rm -rf "$folder_unix/Zorvanel"
  [ "$(registered InstallLocation)" = "$folder" ] ||
    fail "after /D=$spelling the Apps entry names $(registered InstallLocation), not $folder"
done

# The installation's own uninstaller, reached under another spelling, is the
# installation the Apps entry names: everything goes.
status=0
"$wine_run" "$top\\$short\\Zorvanel\\uninstall.exe" /S "_?=$upper_top\\zorvaneltools\\ZORVANEL\\" || status=$?
settle
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status"
[ ! -e "$folder_unix" ] || fail "the uninstall left $(cd "$top_unix" && find "ZorvanelTools")"
[ -z "$(registered InstallLocation)" ] || fail "the uninstall left the Apps entry"
[ ! -e "$start_menu_unix/Zorvanel.lnk" ] || fail "the uninstall left the Start-menu shortcut"
[ ! -e "$send_to_unix/Zorvanel.lnk" ] || fail "the uninstall left the Send To shortcut"
! "$wine_run" reg query "$verb_key" >/dev/null 2>&1 || fail "the uninstall left the Explorer verb"

# The registered command, without "_?=": NSIS runs a copy from %TEMP%.
"$wine_run" "$setup" /S "/D=$folder" || fail "setup.exe /S /D=$folder exited with $?"
settle
"$wine_run" "$folder\\uninstall.exe" /S || fail "uninstall.exe /S exited with $?"
settle
[ ! -e "$folder_unix" ] || fail "the uninstall without _?= left the installation folder"
[ -z "$(registered InstallLocation)" ] || fail "the uninstall without _?= left the Apps entry"

echo "== /D= naming a file"
printf 'my notes\r\n' >"$top_unix/notes.txt"
for target in "$top\\notes.txt" "$top\\notes.txt\\Zorvanel"; do
  status=0
  "$wine_run" "$setup" /S "/D=$target" || status=$?
  settle
  [ "$status" -eq 2 ] || fail "setup.exe /S /D=$target exited with $status, not 2"
  [ -z "$(registered InstallLocation)" ] || fail "setup.exe /S /D=$target made an Apps entry"
  [ ! -e "$install_unix" ] || fail "setup.exe /S /D=$target installed into the default folder"
  [ ! -e "$start_menu_unix/Zorvanel.lnk" ] || fail "setup.exe /S /D=$target made the Start-menu shortcut"
  [ "$(cat "$top_unix/notes.txt")" = "$(printf 'my notes\r\n')" ] || fail "setup.exe /S /D=$target changed the file"
done

temp_listing >"$work/temp.after"
cmp -s "$work/temp.before" "$work/temp.after" ||
  { fail "left in %TEMP%:"; diff "$work/temp.before" "$work/temp.after" || true; }

end_checks "every spelling is the one installation; a file is no folder; %TEMP% as it was"
