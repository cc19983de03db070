#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, writes their seed inputs (from the tests' asset kit
# and a two-song music bank) and runs each target for a while on its corpus and seeds.
# Usage: tools/fuzz.sh [seconds per target, default 60] [target name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh clang-16 libclang-rt-16-dev libc++-16-dev libc++abi-16-dev
seconds="${1:-60}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
seeds=build/fuzz/seeds
rm -rf "$seeds"
build/fuzz/orv2_write_fuzz_seeds "$seeds"
# Inputs long enough for every field: the largest kit blob (the overworld tiles, 79872 bytes)
# behind its selector byte, the 16384-byte music bank behind its four request bytes, a save slot
# with a button script, and a document choice with its edits. The world documents' reader runs
# five parsers over each input: its seeds include short forms of the long documents.
max_len() {
  case "$1" in
    fuzz_asset_files) echo 81920 ;;
    fuzz_music_bank) echo 16388 ;;
    fuzz_save_play) echo 512 ;;
    fuzz_game_docs) echo 256 ;;
    fuzz_world_docs) echo 16384 ;;
    *) echo 65536 ;;
  esac
}
# The targets that run the game try some tens of inputs a second. At that rate the entropic
# schedule's bookkeeping of rare features costs a third of every run and more, and the length
# limit, grown by the number of runs, stays at a few edits or script bytes for the whole run: they
# use the plain schedule and their whole input length from the start.
schedule() {
  case "$1" in
    fuzz_asset_files | fuzz_game_docs | fuzz_save_play) echo "-entropic=0 -len_control=0" ;;
    *) echo "-entropic=1" ;;
  esac
}
for target in build/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=$(basename "$target")
  if [[ $# -gt 0 ]] && [[ ! " $* " == *" $name "* ]]; then
    continue
  fi
  corpus="fuzz/corpus-$name"
  mkdir -p "$corpus" "$seeds/$name"
  echo "== $name"
  "$target" "$corpus" "$seeds/$name" -max_total_time="$seconds" -max_len="$(max_len "$name")" $(schedule "$name") -rss_limit_mb=4096
done
