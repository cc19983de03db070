#!/usr/bin/env bash
# Runs the Windows program under Wine as a user would: its usage text, an argument error, and the
# validation mode in a real window on a virtual X display, playing the asset-folder kit. When the
# Linux program is built too, the same run there must write the same screenshot.
#
# Usage (Wine's prefix and locale come from the caller's environment):
#   tools/check_windows_program.sh WINE WORK_DIR ORV2_EXE KIT_WRITER_EXE [LINUX_ORV2]
set -uo pipefail
wine=$1 work=$2 exe=$3 kit_writer=$4 linux=${5:-}
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Compares a run's exit status and output with what is expected, naming the run.
expect() {
  local name=$1 want_status=$2 status=$3 want=$4 got=$5
  [[ $status == "$want_status" ]] || fail "$name: exit status $status, expected $want_status"
  [[ $got == "$want" ]] || fail "$name: printed [$got], expected [$want]"
}

window_prefix="${WINEPREFIX:?the caller sets the Wine prefix}-window"
rm -rf "$work"
mkdir -p "$work"
windows_path() { "$wine" winepath -w "$1" 2>/dev/null; }

# Windows programs end their lines with CR LF on a pipe; compared without the CRs.
no_cr() { tr -d '\r'; }

# Runs a command on a virtual display and leaves its exit status in the file $1: xvfb-run answers
# 5 instead of the command's status when removing its temporary folder fails.
on_display() {
  local status_file=$1
  shift
  echo 255 >"$status_file"
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$@"; echo $? >"$0"' "$status_file" "$@"
}

# The usage text on standard output, and nothing on standard error.
out=$("$wine" "$exe" --help 2>"$work/help.err" | no_cr)
status=${PIPESTATUS[0]}
[[ $status == 0 ]] || fail "--help: exit status $status"
[[ $out == "orv2 [--assets DIR] [--config FILE]"* && $out == *"F1: debug | F10: toolbar | F2: debug pause | F3: one tick" ]] ||
  fail "--help printed [$out]"
[[ ! -s $work/help.err ]] || fail "--help wrote to standard error: $(cat "$work/help.err")"

# An argument error in validation mode: its line on standard error and status 1, no message box.
err=$("$wine" "$exe" --scale 9 --smoke-frames 1 2>&1 >/dev/null | no_cr)
status=${PIPESTATUS[0]}
expect "--scale 9" 1 "$status" 'Error: "--scale needs 1..=8"' "$err"

"$wine" "$kit_writer" "$(windows_path "$work/kit")" || fail "the asset kit could not be written"

# A validation run on the kit in a real window, with the settings and the save in the work folder:
# RUN_NAME PROGRAM(windows|linux) FRAMES START_OPTION...; the screenshot is $work/RUN_NAME.png,
# taken after FRAMES window frames.
validate() {
  local name=$1 side=$2 frames=$3 out status
  shift 3
  local args=(--no-audio --smoke-frames "$frames" "$@")
  if [[ $side == windows ]]; then
    args+=(--assets "$(windows_path "$work/kit")" --config "$(windows_path "$work/$name.json")"
           --save "$(windows_path "$work/$name.sav")" --screenshot "$(windows_path "$work/$name.png")")
    # The window runs get a Wine prefix of their own, and each waits for that prefix's server to
    # end: a Wine server keeps the desktop of the display it started with, and other Windows
    # programs (tests run beside this one) start the shared one without a display.
    WINEPREFIX="$window_prefix" wineserver -w
    out=$(WINEPREFIX="$window_prefix" on_display "$work/$name.status" "$wine" "$exe" "${args[@]}" 2>&1 | no_cr)
    status=$(<"$work/$name.status")
  else
    args+=(--assets "$work/kit" --config "$work/$name.json" --save "$work/$name.sav" --screenshot "$work/$name.png")
    out=$(ASAN_OPTIONS=detect_leaks=0 on_display "$work/$name.status" "$linux" "${args[@]}" 2>&1)
    status=$(<"$work/$name.status")
  fi
  [[ $status == 0 ]] || fail "$name: exit status $status"
  grep -qx "GPU game pixels match the CPU frame exactly" <<<"$out" || fail "$name printed [$out]"
  [[ -s $work/$name.png ]] || fail "$name wrote no screenshot"
}

validate windows-play windows 30 --play
# A run that plays is paced by the real clock, so its picture depends on how many ticks fitted in
# its frames. The file select holds still once its figure has dropped in (under 60 ticks); a
# window frame lasts at least 8 ms, so 180 frames give more than 80 ticks, and from then on both
# programs must show the same pixels.
validate windows-file-select windows 180 --file-select
if [[ -n $linux && -x $linux ]]; then
  validate linux-file-select linux 180 --file-select
  cmp -s "$work/windows-file-select.png" "$work/linux-file-select.png" ||
    fail "the Windows and Linux screenshots of the file select differ"
else
  echo "The Linux program is not built: the screenshots are not compared."
fi

WINEPREFIX="$window_prefix" wineserver -w  # nothing of the window runs is left behind
((failures == 0)) && echo "The Windows program passed its checks under Wine."
exit $((failures > 0))
