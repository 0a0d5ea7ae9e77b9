#!/usr/bin/env bash
# Retakes the README's screenshots (docs/main-window.png, docs/result-window.png,
# docs/removed-text.png) from the real windows on a virtual display: a first start, the samples
# listed, a run in lines mode, its removals shown. The program runs from a temporary install,
# so the list shows the samples where an installed program has them, not this build's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh vandrel vandrel-cli vandrel-screenshots
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
# A fixed folder, so the pictures do not change with a random name.
prefix="${TMPDIR:-/tmp}/vandrel"
mkdir "$prefix" || { echo "$prefix is in the way: remove it first" >&2; exit 1; }
trap 'rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix/usr" >/dev/null
cp build/bin/vandrel-screenshots "$prefix/usr/lib/vandrel/"
xvfb-run -a "$prefix/usr/lib/vandrel/vandrel-screenshots" "$PWD/docs"
