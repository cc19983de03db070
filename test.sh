#!/usr/bin/env bash
# Sets up, builds the sanitised test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test
