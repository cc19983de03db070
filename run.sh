#!/usr/bin/env bash
# Sets up, builds the optimised program and runs it with the given options.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/orv2 "$@"
