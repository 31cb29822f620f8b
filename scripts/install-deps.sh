#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing and running need.
# Idempotent: when everything is present it installs nothing and prints nothing.
set -euo pipefail

packages=(
  # toolchain and build
  build-essential g++ cmake ninja-build ccache pkg-config git
  # the linker of every preset (much faster than the default one on the large test programs)
  mold
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3 openssl
  # libraries
  libssl-dev libcjson-dev libcurl4-openssl-dev libonig-dev libglm-dev libpng-dev libjpeg-dev zlib1g-dev
  libsdl2-dev libgloox-dev libopenal-dev libfreetype-dev libtinyxml2-dev libvorbis-dev libmpg123-dev libmp3lame-dev
  # raw LZ4 blocks of packed frame animations
  liblz4-dev
  # the X11 window behind SDL's (size hints), and the window-manager requests of the window tests
  libx11-dev
  # fonts the text tests draw with (a TrueType and a CFF OpenType face); the client's bundle ships DejaVu Sans
  fonts-dejavu-core fonts-freefont-otf
  # the allocator of the normal build
  libmimalloc-dev
  # zone data: source of the generated zone database and the C library's zones in its tests
  tzdata
  # window tests under a virtual display
  xvfb x11-apps
  # tiling under a virtual display with a window manager: the manager, the drag and the window positions
  openbox xdotool x11-utils
  # the local operator sandbox (XMPP server, scripted game service)
  prosody python3-slixmpp python3-aiohttp
  # the secure storage (Secret Service), and a private bus with a throw-away keyring daemon for its tests
  libsecret-1-dev gnome-keyring dbus dbus-daemon dbus-bin
  # the desktop entry's check, and the README's registration of the client's URI scheme
  desktop-file-utils xdg-utils
  # the embedded browser's engine: a headless browser driven over its debugging protocol on a pipe
  chromium-headless-shell
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
# Packages such as prosody start a system-wide service from their install scripts; the project never
# wants that (the sandbox runs its own private instance on loopback), so services are held back here.
policy=/usr/sbin/policy-rc.d
held=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod +x "$policy"
  held=1
fi
trap '[ "$held" -eq 1 ] && $SUDO rm -f "$policy"' EXIT
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
