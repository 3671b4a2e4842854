#!/usr/bin/env bash
# The editor's start to its first painted frame against an empty Qt main
# window with a tree view (and the same with a menu bar and a word of text),
# A B A B, on an X display and offscreen. The X server is an Xvfb of our own
# started with -noreset and kept open by a client that stays connected, so
# that no side pays for the server's reset when its last client leaves.
# Prints each side's median (milliseconds, exec to exit at the first paint)
# and the ratios to the yardsticks.
#   bench/peers/run_first_paint.sh BUILD_DIR [RUNS]
# BUILD_DIR is a release build with QV_GUI and QV_BENCH (bench/qv_editor_first_paint);
# it needs Debian's xvfb and x11-utils.
set -euo pipefail
build=${1:?usage: run_first_paint.sh BUILD_DIR [RUNS]}
runs=${2:-15}
w=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -noreset -screen 0 1600x900x24 -nolisten tcp >"$w/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$w"' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A client that stays connected for the whole run.
(DISPLAY=$display xwininfo -root -children >/dev/null; sleep 100000) &
keeper=$!
trap 'kill "$keeper" "$xvfb" 2>/dev/null; rm -rf "$w"' EXIT
export HOME=$w XDG_CONFIG_HOME=$w/config
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for platform in xcb offscreen; do
  : >"$w/editor"; : >"$w/empty"; : >"$w/text"
  for _ in $(seq "$runs"); do
    for side in editor empty text; do
      case $side in
        editor) program=$build/bench/qv_editor_first_paint ;;
        empty) program=$build/bench/empty_tree_window ;;
        text) program=$build/bench/text_tree_window ;;
      esac
      start=$(date +%s%N)
      env DISPLAY="$display" QT_QPA_PLATFORM=$platform "$program" >/dev/null 2>&1 || true
      echo $((($(date +%s%N) - start) / 1000000)) >>"$w/$side"
    done
  done
  e=$(median <"$w/editor"); m=$(median <"$w/empty"); t=$(median <"$w/text")
  echo "$platform: editor $e ms, empty tree window $m ms, with menu and text $t ms;" \
    "editor/empty $(awk "BEGIN {printf \"%.2f\", $e / $m}"), editor/text $(awk "BEGIN {printf \"%.2f\", $e / $t}")"
done
