#!/bin/sh
# The file type the Debian package brings, as a file manager sees it: the
# package's shared-mime-info file and desktop entry are set up in a private
# XDG data folder the way the package's triggers do it (update-mime-database,
# update-desktop-database), and GIO, which GNOME's file manager uses, types
# files the extracted zorvanel-cli made. The marker tells encrypted files
# apart, the strong format's own marker and its .zvn name too; the type has
# its own icon; Zorvanel is the application for it.
#
#   deb_file_type.sh <package.deb>
set -eu
deb=$1

. "$(dirname "$0")/checks.sh"
start_checks "deb file type"

dpkg-deb -x "$deb" "$work/root"
share="$work/share"
mkdir -p "$share/mime/packages" "$share/applications" "$work/files"
cp "$work/root/usr/share/mime/packages/zorvanel.xml" "$share/mime/packages/"
cp "$work/root/usr/share/applications/zorvanel.desktop" "$share/applications/"
export XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/data-home" XDG_CONFIG_HOME="$work/config-home"
# GIO lists a desktop entry only when its program is on the PATH.
export PATH="$work/root/usr/bin:$PATH"
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
cli="$work/root/usr/bin/zorvanel-cli"

files="$work/files"
printf 'password\n' >"$work/password.txt"
printf 'a few plain words\n' >"$files/notes"
"$cli" encrypt -q -p "$work/password.txt" "$files/notes"
"$cli" decrypt -q -p "$work/password.txt" "$files/已加密_notes"
head -c 5000 /dev/urandom >"$files/random"
"$cli" encrypt -q -p "$work/password.txt" "$files/random" "$files/sealed.zvl"
# The strong format: NAME.zvn, and the same file under a name that says nothing.
ZORVANEL_TEST_ARGON2=1,8192 "$cli" encrypt -q --strong -p "$work/password.txt" "$files/notes" "$files/notes.zvn"
cp "$files/notes.zvn" "$files/strong-renamed"
printf '\301ZVN\r\n\032\001 the strong marker with a wrong last byte' >"$files/almost-strong"
printf '\061\103\062\002 the marker with a wrong last byte' >"$files/almost"
printf '\061\103\062' >"$files/marker-cut-short"

# file name | expected type ("other" = anything but ours)
while IFS='|' read -r name expected; do
  type=$(gio info -a standard::content-type "$files/$name" | sed -n 's/^ *standard::content-type: //p')
  if [ "$expected" = other ]; then
    [ "$type" != application/x-zorvanel-encrypted ] || fail "$name is typed as encrypted"
  else
    [ "$type" = "$expected" ] || fail "$name is typed '$type', not $expected"
  fi
  echo "$name: $type"
done <<'EOF'
已加密_notes|application/x-zorvanel-encrypted
sealed.zvl|application/x-zorvanel-encrypted
notes.zvn|application/x-zorvanel-encrypted
strong-renamed|application/x-zorvanel-encrypted
almost-strong|other
notes|other
已解密_notes|other
random|other
almost|other
marker-cut-short|other
EOF

icons=$(gio info -a standard::icon "$files/已加密_notes" | sed -n 's/^ *standard::icon: //p')
case "$icons" in
  application-x-zorvanel-encrypted,*) ;;
  *) fail "an encrypted file's icon is not application-x-zorvanel-encrypted: $icons" ;;
esac

applications=$(gio mime application/x-zorvanel-encrypted)
echo "$applications"
echo "$applications" | grep -q '^Default application for .*: zorvanel.desktop$' ||
  fail "zorvanel.desktop is not the application for encrypted files"

end_checks "encrypted files recognised by their marker"
