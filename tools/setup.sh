#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only when one of them is missing.
# Usage: tools/setup.sh [--windows] [more packages...]
#   --windows  also the Windows leg's: the MinGW-w64 cross compiler, Wine, GoogleTest's sources and
#              dpkg-source (SDL2 and Dear ImGui are built from Debian's source packages)
set -euo pipefail

# xfonts-base: the X core fonts the error message box draws with where there is no zenity (a
# display server without them, such as a bare Xvfb, cannot show the box). x11-utils: xprop and
# xwininfo, with which window tests read the properties and the geometry of the program's window.
# openbox and wmctrl: a small window manager, and its remote control, for the window tests that
# maximise the window.
packages=(cmake g++ ninja-build pkg-config libsdl2-dev libimgui-dev nlohmann-json3-dev libfmt-dev
          libstb-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool
          xfonts-base x11-utils openbox wmctrl libgl1-mesa-dri ccache)
if [[ ${1:-} == --windows ]]; then
  shift
  packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev xz-utils)
fi
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
