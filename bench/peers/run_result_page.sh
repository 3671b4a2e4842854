#!/usr/bin/env bash
# Whole-process comparison of the result page and the PIT text with
# python3-hl7 + Jinja2 (Debian's, under /usr/bin/python3) on one ORU^R01 of
# one OBR and N OBX, for N = 1, 100, 1,000 and 10,000: our side loads the
# message through the result model and prints the page (or the listing); the
# peer parses it and renders its OBX as a result table. The runs alternate
# A B A B; the figures are /usr/bin/time's.
#   bench/peers/run_result_page.sh BUILD_DIR [RUNS]
# BUILD_DIR is a release build with benchmarks (bench/qv_result_page_cli).
set -euo pipefail
build=${1:?usage: run_result_page.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/bench/qv_result_page_cli"
for n in 1 100 1000 10000; do
  f="$work/oru$n.hl7"
  "$cli" write "$n" "$f"
  echo "ORU^R01, one OBR of $n OBX, $(stat -c %s "$f") bytes"
  : >"$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -a -o "$work/times" -f "page    %e s %M KB" "$cli" page "$f" >/dev/null
    /usr/bin/time -a -o "$work/times" -f "pit     %e s %M KB" "$cli" pit "$f" >/dev/null
    /usr/bin/time -a -o "$work/times" -f "hl7+j2  %e s %M KB" \
      /usr/bin/python3 "$here/result_page_jinja.py" "$f" >/dev/null 2>&1
  done
  sort "$work/times"
done
