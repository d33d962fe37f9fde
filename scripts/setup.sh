#!/usr/bin/env bash
# Installs every Debian package vireo needs to build, test and benchmark.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config clang-format lld
  qtbase5-dev libqt5opengl5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  # The help browser the window opens its help in (Qt Assistant).
  qt5-assistant
  qt5-image-formats-plugins
  libcoin-dev libsoqt520-dev
  coinor-libclp-dev coinor-libcoinutils-dev libmetis-dev
  libqhull-dev zlib1g-dev libgif-dev
  libgl1-mesa-dri libegl-mesa0 libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  # Walking the window as a user does: a window manager, synthetic mouse and keys, screen grabs.
  openbox xdotool x11-utils imagemagick
  python3 python3-ezdxf ghostscript
  # Independent readers of the written reports (tests of the label "readers").
  libreoffice-writer-nogui poppler-utils chromium fonts-dejavu-core
  linux-perf
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale, so that tests can check that numbers in files and logs never follow it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  $sudo_cmd locale-gen
fi
