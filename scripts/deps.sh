#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

packages=(cmake make g++ pkg-config libwxgtk3.2-dev libgtest-dev googletest libpng-dev zlib1g-dev libx11-dev
          xvfb xauth clang libclang-rt-14-dev cc65 fceux libpugixml-dev tiled nettle-dev lua5.1
          dpkg-dev scdoc man-db lintian appstream desktop-file-utils bash-completion x11-utils
          lld wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js with npm runs the browser page's tests; a machine that has them from elsewhere keeps them.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core, at the version package-lock.json pins, drives Debian's chromium in the page's
# tests; it downloads no browser of its own.
cd "$(dirname "$0")/../tests/web"
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
