#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(cmake make g++ pkg-config libwxgtk3.2-dev libgtest-dev googletest libpng-dev zlib1g-dev libx11-dev
          xvfb xauth clang libclang-rt-14-dev cc65 fceux libpugixml-dev tiled nettle-dev lua5.1
          dpkg-dev scdoc man-db lintian appstream desktop-file-utils bash-completion x11-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
