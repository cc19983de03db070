#!/usr/bin/env bash
# Brings SDL2 and Dear ImGui to the Windows build from Debian's own source packages, at the
# versions the Linux build uses: SDL2 built as a static MinGW-w64 library, ImGui's sources
# unpacked for the program to compile. The result is kept in DEPS_DIR and reused by every later
# build of the same versions.
#
# The sources come through a private apt configuration inside DEPS_DIR (its own source list,
# package lists and cache), pointed at the mirror the machine installed those packages from, so
# the machine's own apt setup is never touched.
#
# Usage: tools/windows_deps.sh DEPS_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${1:?usage: tools/windows_deps.sh DEPS_DIR}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)

source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null ||
    { echo "windows_deps: $1 is not installed (tools/setup.sh installs it)" >&2 && exit 1; }
}
sdl_version=$(source_version libsdl2-dev)
imgui_version=$(source_version libimgui-dev)
# The recipe's number goes up whenever the way SDL2 is built here changes.
recipe=2
stamp="$deps/ready-$recipe-libsdl2-$sdl_version-imgui-$imgui_version"
[[ -f $stamp ]] && exit 0
echo "windows_deps: preparing SDL2 $sdl_version and Dear ImGui $imgui_version (once)"

# The mirror, suite and component the installed SDL2 came from, as apt reports its origin.
origin=$(apt-cache policy libsdl2-dev |
  awk '/^ +\*\*\*/ { mine = 1; next } mine && $2 ~ /^https?:/ { print $2, $3; exit }')
if [[ -z $origin ]]; then
  origin=$(apt-cache policy libsdl2-dev | awk '$2 ~ /^https?:/ { print $2, $3; exit }')
fi
read -r mirror suite_component <<<"$origin"
if [[ -z ${mirror:-} || -z ${suite_component:-} ]]; then
  echo "windows_deps: no Debian mirror found for libsdl2-dev in apt's sources" >&2
  exit 1
fi
suite=${suite_component%%/*}
component=${suite_component#*/}

apt_dir="$deps/apt"
rm -rf "$apt_dir" "$deps/sources"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/sources"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed_by=""
[[ -f $keyring ]] && signed_by="[signed-by=$keyring] "
echo "deb-src ${signed_by}$mirror $suite $component" >"$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/no-parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
apt-get -qq "${apt_options[@]}" update
(cd "$deps/sources" && apt-get -qq "${apt_options[@]}" source --download-only \
  "libsdl2=$sdl_version" "imgui=$imgui_version")
(cd "$deps/sources" &&
  dpkg-source --no-check -x libsdl2_*.dsc sdl2 >/dev/null &&
  dpkg-source --no-check -x imgui_*.dsc imgui >/dev/null)

# SDL2 alone, static, without its tests, and without what the program never asks of it (its 2D
# renderer, Vulkan, sensors); ccache when the machine has it.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
rm -rf "$deps/sdl2-build" "$deps/sdl2"
cmake -S "$deps/sources/sdl2" -B "$deps/sdl2-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$deps/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_RENDER=OFF -DSDL_VULKAN=OFF -DSDL_SENSOR=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$deps/sdl2-build" >/dev/null
cmake --install "$deps/sdl2-build" >/dev/null

rm -f "$deps"/ready-*
touch "$stamp"
echo "windows_deps: ready in $deps"
