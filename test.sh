#!/usr/bin/env bash
# Sets up, builds and runs every test, in two legs: the native sanitised build, then the same
# libraries and tests built for 64-bit Windows (MinGW-w64) and run under Wine. Each leg ends with
# its own summary; the script fails when either leg does.
# Usage: ./test.sh [--native | --windows]   (one leg only; the native one is the quick local run)
set -euo pipefail
cd "$(dirname "$0")"

legs=(native windows)
case "${1:-}" in
  "") ;;
  --native) legs=(native) ;;
  --windows) legs=(windows) ;;
  *)
    echo "usage: ./test.sh [--native | --windows]" >&2
    exit 2
    ;;
esac

if [[ " ${legs[*]} " == *" windows "* ]]; then
  tools/setup.sh --windows
else
  tools/setup.sh
fi

summaries=()
status=0

# The passed, failed and skipped counts of a ctest run, from its closing lines.
native_counts() {
  local skipped
  skipped=$(grep -c '^[[:space:]]*[0-9]* - .* (Skipped)$' "$1" || true)
  sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2 \1/p' "$1" |
    { read -r total failed && echo "$((total - failed - skipped)) $failed $skipped" || true; }
}

# Under Wine each test program is one ctest test; the test cases are counted from the programs'
# XML reports. A failed program without a report (a crash, or the Wine setup) counts once.
windows_counts() {
  local log=$1 results=build/windows/test-results passed=0 failed=0
  local report tests failures disabled skipped all_skipped=0 name
  for report in "$results"/*.xml; do
    [[ -f $report ]] || continue
    tests=$(sed -n 's/^<testsuites tests="\([0-9]*\)".*/\1/p' "$report")
    failures=$(sed -n 's/^<testsuites .* failures="\([0-9]*\)".*/\1/p' "$report")
    disabled=$(sed -n 's/^<testsuites .* disabled="\([0-9]*\)".*/\1/p' "$report")
    skipped=$(grep -c 'result="skipped"' "$report" || true)
    passed=$((passed + ${tests:-0} - ${failures:-0} - ${disabled:-0} - skipped))
    failed=$((failed + ${failures:-0}))
    all_skipped=$((all_skipped + skipped))
  done
  while read -r name; do
    [[ -f $results/$name.xml ]] || failed=$((failed + 1))
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log")
  echo "$passed $failed $all_skipped"
}

run_leg() {
  local leg=$1 preset=$1 tools_missing=()
  [[ $leg == native ]] && preset=test
  echo "=== $leg leg (preset $preset)"
  if [[ $leg == windows ]]; then
    for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
      command -v "$tool" >/dev/null || tools_missing+=("$tool")
    done
    if ((${#tools_missing[@]} > 0)); then
      summaries+=("$leg: skipped, missing ${tools_missing[*]}")
      return
    fi
  fi
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    summaries+=("$leg: build failed")
    status=1
    return
  fi
  [[ $leg == windows ]] && rm -rf build/windows/test-results
  local log="build/$preset/ctest.log" counts
  if ! ctest --preset "$preset" 2>&1 | tee "$log"; then
    status=1
  fi
  if [[ $leg == windows ]]; then
    counts=$(windows_counts "$log")
  else
    counts=$(native_counts "$log")
  fi
  read -r passed failed skipped <<<"${counts:-0 1 0}"
  ((failed == 0)) || status=1
  # A leg that ran no test case has not shown anything.
  ((passed + failed > 0)) || { failed=1 && status=1; }
  summaries+=("$leg: $passed passed, $failed failed$( ((skipped == 0)) || echo ", $skipped skipped")")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
}

# The folder structure first: no include cycle between folders, and an engine that knows nothing
# of the layers above it. Quick, and a failure here names the includes to change.
if tools/include_cycles.py; then
  summaries+=("include structure: ok")
else
  summaries+=("include structure: failed")
  status=1
fi

total_passed=0
total_failed=0
total_skipped=0
for leg in "${legs[@]}"; do
  run_leg "$leg"
done

echo
printf '%s\n' "${summaries[@]}"
if ((${#legs[@]} > 1)); then
  echo "total: $total_passed passed, $total_failed failed$( ((total_skipped == 0)) || echo ", $total_skipped skipped")"
fi
exit "$status"
