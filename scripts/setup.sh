#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds into build/ the
# targets named, or everything when none is, one job per core.
#   scripts/setup.sh [TARGET...]
# LibreOffice opens and writes the formats other than .docx and .txt, and in the tests reads our
# outputs as another office suite would.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libpugixml-dev libzip-dev
          libgtest-dev libgmock-dev fonts-liberation libreoffice-writer-nogui)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j "$(nproc)" "${targets[@]}"
