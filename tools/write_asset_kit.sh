#!/usr/bin/env bash
# Writes a complete asset folder of synthetic data (the tests' asset kit: every required and
# optional file, 32 levels) for a manual run of the program:
#   tools/write_asset_kit.sh DIR && ./run.sh --assets DIR
# The kit is built by tests/support/asset_kit.cpp; this builds the runtime test program and runs
# its (otherwise disabled) kit writer.
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: tools/write_asset_kit.sh DIR" >&2
  exit 2
fi
folder=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset test >/dev/null
cmake --build build/test -j4 --target orv2_runtime_tests
ORV2_ASSET_KIT_DIR="$folder" build/test/orv2_runtime_tests --gtest_also_run_disabled_tests \
  --gtest_filter='AssetKitTool.DISABLED_WriteKitFolder' >/dev/null
echo "wrote the asset kit to $folder"
