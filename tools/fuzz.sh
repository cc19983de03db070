#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while.
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh clang-16 libclang-rt-16-dev libc++-16-dev libc++abi-16-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in build/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  corpus="fuzz/corpus-$(basename "$target")"
  mkdir -p "$corpus"
  "$target" "$corpus" -max_total_time="${1:-60}" -max_len=4096
done
