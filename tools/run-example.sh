#!/usr/bin/env bash
# Sets up, builds (release) and runs the desktop host on the bundled example data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
build/release/bin/gridora-host --version
build/release/bin/gridora-host --help
