# shellcheck shell=bash
# Shared by scripts/run.sh, scripts/test.sh and scripts/package.sh: installs,
# on Debian 12, the packages Zorvanel needs to build, test and package (the
# last lines: making the packages and checking them, lintian, NSIS, the
# file-type and desktop tools, and a file manager with what drives and reads
# it for the context-menu tests), but only those that are missing,
# so a rerun on a prepared machine goes straight to the build. run.sh takes
# the short list below instead: what building and starting the two Linux
# programs needs, nothing for tests, Windows or packages.

ZORVANEL_PACKAGES=(
  cmake g++ make
  googletest libgtest-dev libssl-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev xvfb xauth
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
  fonts-wqy-microhei locales
  clang libclang-rt-14-dev
  dpkg-dev lintian nsis desktop-file-utils shared-mime-info libglib2.0-bin
  x11-utils file unzip man-db
  pcmanfm pcmanfm-qt libfm-modules nemo caja caja-actions xdotool imagemagick tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim
  python3-gi python3-nautilus dbus-daemon dbus-bin
  libsodium-dev pkgconf python3-nacl
  autoconf automake libtool
)

# The compiler, CMake, Qt, and the libraries the two programs link.
ZORVANEL_RUN_PACKAGES=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsodium-dev
)

# Prints the packages of the list given that are not installed.
zorvanel_missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' installed$'; then
      echo "$package"
    fi
  done
}

# Runs a command as root: directly when we are root (CI), else through sudo.
zorvanel_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: installing packages needs root, and sudo is not available: $*" >&2
    return 1
  fi
}

# The Windows tests run Wine in a Chinese system (code page 936) and in an
# English one (code page 1252); both locales must exist.
zorvanel_locale_present() {
  locale -a 2>/dev/null | grep -qiE "^${1}\.utf-?8$"
}

zorvanel_enable_locale() {
  local name=$1
  zorvanel_locale_present "$name" && return 0
  echo "== Generating the $name.UTF-8 locale"
  if grep -qE "^#[[:space:]]*$name\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
    zorvanel_as_root sed -i -E "s/^#[[:space:]]*($name\.UTF-8 UTF-8)/\1/" /etc/locale.gen
  elif ! grep -qE "^$name\.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$name.UTF-8 UTF-8" | zorvanel_as_root tee -a /etc/locale.gen >/dev/null
  fi
  zorvanel_as_root locale-gen "$name.UTF-8"
}

# Installs those of the packages given that are missing, saying what it does;
# "present" names the list in the message when nothing is missing.
zorvanel_install_missing() {
  local present=$1 missing
  shift
  mapfile -t missing < <(zorvanel_missing_packages "$@")
  if [ "${#missing[@]}" -eq 0 ]; then
    echo "== All $present packages are present"
    return 0
  fi
  echo "== Installing missing packages: ${missing[*]}"
  zorvanel_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  zorvanel_as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

zorvanel_install_dependencies() {
  zorvanel_install_missing "build and test" "${ZORVANEL_PACKAGES[@]}"
  zorvanel_enable_locale zh_CN
  zorvanel_enable_locale en_US
}

# What scripts/run.sh needs: the short list, no locales.
zorvanel_install_run_dependencies() {
  zorvanel_install_missing "build and run" "${ZORVANEL_RUN_PACKAGES[@]}"
}
