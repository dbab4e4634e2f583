#!/usr/bin/env bash
# Builds a static libsodium for 64-bit Windows with MinGW-w64, from Debian's
# own source package (no MinGW package of it exists), and prints the folder
# it is installed in. The result is kept in a cache outside the build tree,
# keyed by the version, so that every later run (and every build folder)
# skips the two minutes it takes:
#
#   prefix=$(scripts/lib/libsodium-mingw.sh)
#   cmake --preset mingw -DZORVANEL_LIBSODIUM_PREFIX="$prefix"
#
# On a fresh machine it adds one deb-src entry for bookworm (when no source
# entry is there yet), then runs apt-get source. Needs root for that, and
# autoconf, automake and libtool (scripts/lib/deps.sh installs them).
set -euo pipefail

version=1.0.18-1+deb12u1
cache=${ZORVANEL_CACHE:-/var/cache/zorvanel}
prefix="$cache/libsodium-$version-x86_64-w64-mingw32"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Every message goes to standard error: standard output carries the prefix only.
exec 3>&1 1>&2

have_source_entry() {
  grep -qsE '^[[:space:]]*deb-src[[:space:]].*bookworm' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -qsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}

if ! have_source_entry; then
  cat >/etc/apt/sources.list.d/zorvanel-sources.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get update -q
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -q "libsodium=$version"
cd libsodium-1.0.18
# Autotools from Debian only: the script would otherwise fetch newer config.guess
# and config.sub from the network.
DO_NOT_UPDATE_CONFIG_SCRIPTS=1 ./autogen.sh -s
./configure -q --host=x86_64-w64-mingw32 --disable-shared --prefix="$prefix.partial"
make -j2 >/dev/null
make install >/dev/null
# Named only when whole: a run cut short leaves no half library in the cache.
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
touch "$prefix/.complete"
echo "$prefix" >&3
