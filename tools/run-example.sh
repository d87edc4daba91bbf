#!/usr/bin/env bash
# Sets up, builds (release) and runs the main job: gridora-host imports the
# bundled example workbook into a drawing and an SVG picture of it, under
# build/example/ (the simulated machine it keeps lives there too).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
out=build/example
mkdir -p "$out"
build/release/bin/gridora-host --machine "$out/machine" \
  import examples/example.xlsx --sheet Costs --range A1:D8 \
  -o "$out/example.dgn" --svg "$out/example.svg"
echo "Drawing: $out/example.dgn"
echo "Picture: $out/example.svg"
