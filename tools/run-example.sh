#!/usr/bin/env bash
# Sets up, builds (release) and starts the desktop host, which so far shows its
# version and usage only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
build/release/bin/gridora-host --version
build/release/bin/gridora-host --help
