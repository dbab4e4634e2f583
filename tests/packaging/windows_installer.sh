#!/bin/sh
# The Windows installer under Wine, the way a user meets it:
#   a silent install puts exactly the expected files, shortcuts and registry
#   entries into the user's profile and nothing else;
#   the Explorer verb's command, the Send To and the Start-menu shortcuts start
#   the installed window with the file (zorvanel_ui_test, InstalledProgramTest);
#   a silent uninstall leaves the profile and HKEY_CURRENT_USER as they were
#   before, except for the remembered password, which stays;
#   the portable zip holds the two programs, the README, the licence and the
#   portable marker (which the installer does not install), and its
#   zorvanel-cli.exe runs.
#
#   windows_installer.sh <wine-run.sh> <setup.exe> <portable.zip> <zorvanel_ui_test.exe>
set -eu
wine_run=$1 setup=$2 portable_zip=$3 harness=$4

# shellcheck source=tests/packaging/wine_installer.sh
. "$(dirname "$0")/wine_installer.sh"
# shellcheck source=tests/packaging/checks.sh
. "$(dirname "$0")/checks.sh"
start_checks "windows installer"

# The remembered password: a value the test sets when there is none, and takes
# away again at the end.
password_made=no
cleanup() {
  remove_leftovers
  [ "$password_made" = no ] || "$wine_run" reg delete "$password_key" /f >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Every file and folder of the user's profile except the temporary folder, and
# all of HKEY_CURRENT_USER except what Wine keeps only while it runs and the
# console's settings, which Wine's console host writes the first time any
# console program runs in the prefix (every Windows profile has them).
snapshot() {
  (cd "$profile" && find . -path ./Temp -prune -o -print | LC_ALL=C sort) >"$work/$1.files"
  "$wine_run" reg export HKCU 'C:\users\Public\zorvanel-hkcu.reg' /y >/dev/null
  iconv -f UTF-16 -t UTF-8 "$(unix_path 'C:\users\Public\zorvanel-hkcu.reg')" | tr -d '\r' |
    awk '/^\[/ { volatile = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 ||
                           index($0, "[HKEY_CURRENT_USER\\Console") == 1 }
         !volatile' >"$work/$1.reg"
  rm -f "$(unix_path 'C:\users\Public\zorvanel-hkcu.reg')"
}

# Lines that are in the second snapshot and not in the first.
added() { diff "$work/$1" "$work/$2" | sed -n 's/^> //p' | grep -v '^$' | LC_ALL=C sort || true; }

remove_leftovers
# Every Windows profile has these keys; a fresh Wine prefix may not have made
# them yet, and the install must not be blamed for them.
"$wine_run" reg add 'HKCU\Software\Classes' /f >/dev/null
"$wine_run" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
if ! "$wine_run" reg query "$password_key" /v password >/dev/null 2>&1; then
  "$wine_run" reg add "$password_key" /v password /t REG_SZ /d 5A6B7C8D /f >/dev/null
  password_made=yes
fi
password_before=$("$wine_run" reg query "$password_key" /v password | tr -d '\r')
settle
snapshot before

echo "== silent install"
"$wine_run" "$setup" /S || fail "setup.exe /S exited with $?"
settle
snapshot installed

profile_path() { printf '.%s\n' "${1#"$profile"}"; }
install_rel=$(profile_path "$install_unix")
{
  printf '%s\n' "$(dirname "$install_rel")" "$install_rel"
  for file in LICENSE.txt Zorvanel.exe uninstall.exe zorvanel-cli.exe; do printf '%s/%s\n' "$install_rel" "$file"; done
  printf '%s/Zorvanel.lnk\n' "$(profile_path "$start_menu_unix")" "$(profile_path "$send_to_unix")"
} | LC_ALL=C sort >"$work/expected.files"
added before.files installed.files >"$work/added.files"
# %LOCALAPPDATA%\Programs may have been there before.
grep -vxF "$(dirname "$install_rel")" "$work/expected.files" >"$work/expected-without-programs.files" || true
if ! cmp -s "$work/added.files" "$work/expected.files" &&
   ! cmp -s "$work/added.files" "$work/expected-without-programs.files"; then
  fail "the install added other files than expected:"
  diff "$work/expected.files" "$work/added.files" || true
fi

escaped=$(printf '%s' "$install_folder" | sed 's/\\/\\\\/g')
# The outermost folder the install made, which the uninstaller removes again:
# %LOCALAPPDATA%\Programs when that was not there before.
if grep -qxF "$(dirname "$install_rel")" "$work/added.files"; then
  outermost_escaped=$(printf '%s' "$local_app_data\\Programs" | sed 's/\\/\\\\/g')
else
  outermost_escaped=$escaped
fi
cat >"$work/expected.reg" <<EOF
[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\Zorvanel]
@="用 Zorvanel 加密或解密"
"Icon"="$escaped\\\\Zorvanel.exe,0"
[HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\Zorvanel\\command]
@="\\"$escaped\\\\Zorvanel.exe\\" \\"%1\\""
[HKEY_CURRENT_USER\\Software\\Classes\\.zvn]
@="Zorvanel.StrongFile"
[HKEY_CURRENT_USER\\Software\\Classes\\Zorvanel.StrongFile]
@="Zorvanel 加密文件（强加密）"
[HKEY_CURRENT_USER\\Software\\Classes\\Zorvanel.StrongFile\\DefaultIcon]
@="$escaped\\\\Zorvanel.exe,0"
[HKEY_CURRENT_USER\\Software\\Classes\\Zorvanel.StrongFile\\shell]
[HKEY_CURRENT_USER\\Software\\Classes\\Zorvanel.StrongFile\\shell\\open]
[HKEY_CURRENT_USER\\Software\\Classes\\Zorvanel.StrongFile\\shell\\open\\command]
@="\\"$escaped\\\\Zorvanel.exe\\" \\"%1\\""
[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zorvanel]
"DisplayIcon"="$escaped\\\\Zorvanel.exe,0"
"DisplayName"="Zorvanel"
"DisplayVersion"="$(basename "$setup" | sed -E 's/^Zorvanel-(.*)-setup\.exe$/\1/')"
"EstimatedSize"=dword:SIZE
"InstallLocation"="$escaped"
"NoModify"=dword:00000001
"NoRepair"=dword:00000001
"OutermostCreatedFolder"="$outermost_escaped"
"Publisher"="the Zorvanel developers"
"QuietUninstallString"="\\"$escaped\\\\uninstall.exe\\" /S"
"UninstallString"="\\"$escaped\\\\uninstall.exe\\""
EOF
LC_ALL=C sort -o "$work/expected.reg" "$work/expected.reg"
# The keys above the verb are new only when nothing had made them before.
added before.reg installed.reg | sed -E 's/^("EstimatedSize"=dword:)[0-9a-f]{8}$/\1SIZE/' |
  grep -vxF -e '[HKEY_CURRENT_USER\Software\Classes\*]' -e '[HKEY_CURRENT_USER\Software\Classes\*\shell]' \
  >"$work/added.reg" || true
if ! cmp -s "$work/added.reg" "$work/expected.reg"; then
  fail "the install added other registry entries than expected:"
  diff "$work/expected.reg" "$work/added.reg" || true
fi
if diff "$work/before.reg" "$work/installed.reg" | grep -q '^<'; then
  fail "the install changed or removed registry entries:"
  diff "$work/before.reg" "$work/installed.reg" | grep '^<' || true
fi

echo "== the installed program, started as the shell starts it"
ZORVANEL_INSTALLER="$setup" "$wine_run" "$harness" "$install_unix/Zorvanel.exe" \
  --gtest_filter='InstalledProgramTest.*' >"$work/harness.log" 2>&1 || fail "InstalledProgramTest failed"
cat "$work/harness.log"
if grep -q '^\[  SKIPPED' "$work/harness.log"; then fail "InstalledProgramTest was skipped"; fi

echo "== the portable zip"
unzip -Z1 "$portable_zip" | LC_ALL=C sort >"$work/zip.list"
name=$(basename "$portable_zip" -portable.zip)
printf '%s/%s\n' "$name" LICENSE.txt "$name" README.md "$name" Zorvanel.exe "$name" zorvanel-cli.exe \
  "$name" zorvanel-portable.txt |
  LC_ALL=C sort >"$work/zip.expected"
if ! cmp -s "$work/zip.list" "$work/zip.expected"; then
  fail "the portable zip holds other files than expected:"
  diff "$work/zip.expected" "$work/zip.list" || true
fi
unzip -q "$portable_zip" -d "$work/portable"
[ -s "$work/portable/$name/zorvanel-portable.txt" ] || fail "the zip's portable marker is empty"
# The installed program keeps using the registry: no marker beside it.
[ ! -e "$install_unix/zorvanel-portable.txt" ] || fail "the installer installed the portable marker"
for program in Zorvanel.exe zorvanel-cli.exe; do
  cmp -s "$work/portable/$name/$program" "$install_unix/$program" || fail "the zip's $program differs from the installed one"
done
cli="$work/portable/$name/zorvanel-cli.exe"
printf 'portable\n' >"$work/password.txt"
head -c 100000 /dev/urandom >"$work/plain.bin"
if "$wine_run" "$cli" encrypt -q -p "$work/password.txt" "$work/plain.bin" "$work/sealed.bin" &&
   "$wine_run" "$cli" decrypt -q -p "$work/password.txt" "$work/sealed.bin" "$work/opened.bin"; then
  cmp -s "$work/plain.bin" "$work/opened.bin" || fail "the zip's zorvanel-cli.exe gave other bytes back"
else
  fail "the zip's zorvanel-cli.exe could not encrypt and decrypt"
fi

echo "== silent uninstall with the registered command"
quiet_uninstall=$("$wine_run" reg query "$uninstall_key" /v QuietUninstallString | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
uninstaller=$(printf '%s' "$quiet_uninstall" | sed -E 's/^"([^"]*)" \/S$/\1/')
[ "$uninstaller" != "$quiet_uninstall" ] || fail "QuietUninstallString is not '\"…uninstall.exe\" /S': $quiet_uninstall"
"$wine_run" "$uninstaller" /S || fail "the uninstaller exited with $?"
settle
snapshot uninstalled
if ! cmp -s "$work/before.files" "$work/uninstalled.files"; then
  fail "the profile's files differ from before the install:"
  diff "$work/before.files" "$work/uninstalled.files" || true
fi
if ! cmp -s "$work/before.reg" "$work/uninstalled.reg"; then
  fail "HKEY_CURRENT_USER differs from before the install:"
  diff "$work/before.reg" "$work/uninstalled.reg" || true
fi
password_after=$("$wine_run" reg query "$password_key" /v password | tr -d '\r' || true)
[ "$password_after" = "$password_before" ] || fail "the remembered password did not survive the uninstall"

end_checks "install, shell entries, portable zip and uninstall as expected"
