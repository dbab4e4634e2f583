#!/usr/bin/env bash
# Installs what is missing and builds both packages into build/packages/:
#   zorvanel_<version>_amd64.deb          the Debian package (linux preset, CPack)
#   Zorvanel-<version>-setup.exe          the per-user Windows installer (mingw preset, NSIS)
#   Zorvanel-<version>-portable.zip       the Windows programs for people who install nothing
# Builds only the programs the packages ship, in build/linux and build/mingw,
# so a tree already built for the tests is packed without building it again.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo_root"
# shellcheck source=scripts/lib/deps.sh
source "$repo_root/scripts/lib/deps.sh"

zorvanel_install_dependencies
packages="$repo_root/build/packages"
mkdir -p "$packages"

echo "== Debian package"
cmake --preset linux >/dev/null
cmake --build --preset linux --parallel 2 --target zorvanel zorvanel-cli
# CPack keeps its staging folder beside the package; only the package moves on.
rm -rf build/linux/packages
cpack -G DEB --config build/linux/CPackConfig.cmake -B build/linux/packages
cp build/linux/packages/zorvanel_*.deb "$packages/"

echo "== Windows installer and portable zip"
sodium_prefix=$(scripts/lib/libsodium-mingw.sh)
cmake --preset mingw -DZORVANEL_LIBSODIUM_PREFIX="$sodium_prefix" >/dev/null
cmake --build --preset mingw --parallel 2 --target windows_packages
cp build/mingw/packages/Zorvanel-*-setup.exe build/mingw/packages/Zorvanel-*-portable.zip "$packages/"

echo "== Packages in $packages"
ls -l "$packages"
