#!/usr/bin/env bash
# Writes a complete asset folder of synthetic data (the tests' asset kit: every required and
# optional file, 32 levels) for a manual run of the program:
#   tools/write_asset_kit.sh DIR && ./run.sh --assets DIR
# The kit is built by tests/support/asset_kit.cpp; this builds the small program around it
# (tools/write_asset_kit.cpp) in the release build and runs it. That program's --imported option
# writes instead the folder that the importer makes of the synthetic cartridge.
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: tools/write_asset_kit.sh DIR" >&2
  exit 2
fi
folder=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target orv2_write_asset_kit >/dev/null
build/release/orv2_write_asset_kit "$folder"
echo "wrote the asset kit to $folder"
