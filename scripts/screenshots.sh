#!/usr/bin/env bash
# Retakes the README's screenshots (docs/main-window.png, docs/result-window.png,
# docs/removed-text.png) from the real windows on a virtual display: a first start, the samples
# listed, a run in lines mode, its removals shown.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh vandrel-screenshots
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
xvfb-run -a build/bin/vandrel-screenshots docs
