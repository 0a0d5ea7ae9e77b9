#!/usr/bin/env bash
# Builds the two programs and their files (installing what they need) and starts Vandrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh vandrel vandrel-cli
exec build/bin/vandrel "$@"
