#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbz2-dev bzip2 zlib1g-dev libcrypt-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-multimedia-dev
  # sounds: the media backend's elements, WAV/MP3 decoders, MIDI synthesiser
  # with its instrument bank, audio sinks; the headers for the element check
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-alsa gstreamer1.0-pulseaudio timgm6mb-soundfont libgstreamer1.0-dev
  qt6-image-formats-plugins libqt6svg6
  # the toolkit's own Russian texts (file choosers and their buttons)
  qt6-translations-l10n
  fonts-liberation2 fonts-dejavu
  xvfb xauth x11-apps imagemagick xdotool
  # a real window manager and its remote control, for the tests of what a desktop does to windows
  openbox wmctrl x11-utils
  # the keyboard layout through the X keyboard extension; setxkbmap for its test
  libx11-dev x11-xkb-utils
  python3 python3-dbfread
  xdg-utils
  libreoffice-writer-nogui unrtf
)
# Not installed here: python3-fonttools, needed only to make the committed
# Symbol and Wingdings faces again (scripts/fonts/make_symbol_fonts.py).

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
