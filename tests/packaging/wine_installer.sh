# shellcheck shell=sh
# The paths and keys below are for the scripts that source this, and so is
# settle's argument.
# shellcheck disable=SC2034,SC2120
# Shared by the checks of the Windows installer under Wine: the Wine user's
# folders and the installer's registry keys, waiting until the programs a step
# started have ended, and removing what an earlier, interrupted run left
# installed.
#
#   wine_run=<wine-run.sh>
#   . "$(dirname "$0")/wine_installer.sh"

: "${wine_run:?set wine_run to wine-run.sh before sourcing wine_installer.sh}"
root=$(cd "$(dirname "$0")/../.." && pwd)
# The prefix wine-run.sh uses; wineserver and winepath need it too.
export WINEPREFIX="${ZORVANEL_WINEPREFIX:-$root/build/mingw/wineprefix}"

wine_text() { "$wine_run" cmd /c "echo $1" | tr -d '\r'; }
unix_path() { "$wine_run" winepath -u "$1" | tr -d '\r'; }

# Every program the steps started has ended (an NSIS uninstaller goes on from
# a copy of itself in %TEMP%). The test run keeps one Wine server for all its
# tests, so waiting for the server to end would wait for ever; instead wait
# until no Windows program runs but the Wine session's own services, and the
# program named by the optional argument (one the check keeps running).
settle() {
  keep=${1:-}
  tries=0
  while [ "$tries" -lt 1200 ]; do
    busy=$(ps -eo args= | grep -E '^[A-Za-z]:\\' |
      grep -viE '\\(services|winedevice|plugplay|svchost|rpcss|explorer|conhost|wineboot)\.exe' |
      { if [ -n "$keep" ]; then grep -viF "$keep"; else cat; fi; } || true)
    [ -n "$busy" ] || return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "settle: still running after 120 s: $busy"
}

"$wine_run" cmd /c exit  # creates the prefix on a first run
profile=$(unix_path "$(wine_text '%USERPROFILE%')")
local_app_data=$(wine_text '%LOCALAPPDATA%')
app_data=$(wine_text '%APPDATA%')
install_folder="$local_app_data\\Programs\\Zorvanel"
install_unix=$(unix_path "$install_folder")
start_menu_unix=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")
send_to_unix=$(unix_path "$app_data\\Microsoft\\Windows\\SendTo")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvanel'
verb_key='HKCU\Software\Classes\*\shell\Zorvanel'
password_key='HKCU\software\qoxtv'

# A value of the Apps entry, or nothing when there is none.
registered() {
  "$wine_run" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

# What an earlier, interrupted run may have left installed, wherever the Apps
# entry says it is.
remove_leftovers() {
  for leftover in "$(registered InstallLocation)" "$install_folder"; do
    [ -n "$leftover" ] || continue
    if [ -e "$(unix_path "$leftover")/uninstall.exe" ]; then
      "$wine_run" "$leftover\\uninstall.exe" /S || true
      settle
    fi
  done
  rm -rf "$install_unix" "$start_menu_unix/Zorvanel.lnk" "$send_to_unix/Zorvanel.lnk"
  "$wine_run" reg delete "$verb_key" /f >/dev/null 2>&1 || true
  "$wine_run" reg delete 'HKCU\Software\Classes\.zvn' /f >/dev/null 2>&1 || true
  "$wine_run" reg delete 'HKCU\Software\Classes\Zorvanel.StrongFile' /f >/dev/null 2>&1 || true
  "$wine_run" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  # The keys above the verb, when nothing but their own empty selves is left.
  # reg writes in the console's code page (936): text to grep all the same.
  classes_all='HKCU\Software\Classes\*'
  others=$("$wine_run" reg query "$classes_all" /s 2>/dev/null | tr -d '\r' | grep -av '^$' |
    grep -avxF -e 'HKEY_CURRENT_USER\Software\Classes\*' -e 'HKEY_CURRENT_USER\Software\Classes\*\shell' || true)
  [ -n "$others" ] || "$wine_run" reg delete "$classes_all" /f >/dev/null 2>&1 || true
}
