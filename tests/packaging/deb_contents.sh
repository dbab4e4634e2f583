#!/bin/sh
# What the Debian package holds: its control fields, every file with its mode
# and owner, stripped programs, icons of the sizes their folders promise, a
# valid desktop entry that takes several files and offers itself for
# encrypted files, manual pages that render cleanly and name every option
# zorvanel-cli knows, and the documents Debian asks for.
#
#   deb_contents.sh <package.deb> <version> <expected file list>
set -eu
deb=$1 version=$2 expected_files=$3

. "$(dirname "$0")/checks.sh"
start_checks "deb contents"
field() { dpkg-deb -f "$deb" "$1"; }

echo "== control fields"
[ "$(field Package)" = zorvanel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# dpkg-shlibdeps read these off the programs.
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libsodium23; do
  field Depends | tr ',' '\n' | grep -q "^ *$library (>= " || fail "Depends lacks a versioned $library: $(field Depends)"
done
# Files shows the context-menu entry only through python3-nautilus; Qt's own
# dialogs speak the window's language only with Qt's translations.
for recommended in python3-nautilus qt6-translations-l10n; do
  field Recommends | tr ',' '\n' | grep -q "^ *$recommended\$" || fail "Recommends lacks $recommended: $(field Recommends)"
done

echo "== file list"
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' >"$work/files"
grep -v '^#' "$expected_files" >"$work/expected"
if ! cmp -s "$work/expected" "$work/files"; then
  fail "the package holds other files than expected:"
  diff "$work/expected" "$work/files" || true
fi

dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"

echo "== programs"
for program in zorvanel zorvanel-cli; do
  file -b "$usr/bin/$program" | grep -q '^ELF 64-bit LSB pie executable, x86-64' || fail "$program: $(file -b "$usr/bin/$program")"
  if readelf -S -W "$usr/bin/$program" | grep -qE ' \.(symtab|debug_[a-z]+) '; then fail "$program is not stripped"; fi
done

echo "== icons"
for size in 16 32 48 256; do
  for icon in apps/zorvanel mimetypes/application-x-zorvanel-encrypted; do
    png="$usr/share/icons/hicolor/${size}x${size}/$icon.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" || fail "$icon at $size px: $(file -b "$png")"
  done
done

echo "== desktop entry"
entry="$usr/share/applications/zorvanel.desktop"
desktop-file-validate --no-hints "$entry" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=zorvanel %F' "$entry" || fail "the desktop entry does not start 'zorvanel %F'"
grep -qx 'Icon=zorvanel' "$entry" || fail "the desktop entry's icon is not the theme's zorvanel"
grep -q '^MimeType=.*application/x-zorvanel-encrypted;' "$entry" || fail "the desktop entry does not offer itself for encrypted files"

echo "== manual pages"
for page in zorvanel zorvanel-cli; do
  man_page="$usr/share/man/man1/$page.1.gz"
  gzip -t "$man_page" || fail "$page.1.gz is no valid gzip file"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" 2>&1 >/dev/null || echo "man failed")
  [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$man_page" 2>/dev/null | grep -q "Zorvanel $version" ||
    fail "$page.1 does not name version $version"
done
# Every option of --help, long and short, is explained in the manual page.
LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$usr/share/man/man1/zorvanel-cli.1.gz" 2>/dev/null >"$work/manual"
"$usr/bin/zorvanel-cli" --help | grep -oE '(^|[ [,|])--?[a-z][a-z-]*' | sed -E 's/^[ [,|]//' | sort -u >"$work/options"
[ -s "$work/options" ] || fail "no options found in --help"
while read -r option; do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$work/manual" || fail "zorvanel-cli.1 does not mention $option"
done <"$work/options"

echo "== documents"
doc="$usr/share/doc/zorvanel"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "copyright is not in the machine-readable format"
grep -q '^License: Expat' "$doc/copyright" || fail "copyright names no Expat (MIT) licence"
gzip -t "$doc/changelog.gz" || fail "changelog.gz is no valid gzip file"
gzip -dc "$doc/changelog.gz" | head -n 1 | grep -q "^zorvanel ($version) " ||
  fail "the newest changelog entry is not version $version"

end_checks "as expected"
