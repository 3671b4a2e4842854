#!/usr/bin/env bash
# Whole-process comparison of the tag templates with Jinja2 (Debian's
# python3-jinja2, under /usr/bin/python3) on the result table of
# result_table.h: each side renders it 1,000 times and prints the last page;
# the two pages must be the same bytes. The runs alternate A B A B.
#   bench/peers/run_report_table.sh BUILD_DIR [RUNS]
# BUILD_DIR is a Release build with benchmarks (bench/qv_report_table_cli).
set -euo pipefail
build=${1:?usage: run_report_table.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/bench/qv_report_table_cli"
"$cli" --rows "$work/rows.tsv"
"$cli" "$work/rows.tsv" 1000 >"$work/qv.html"
/usr/bin/python3 "$here/result_table_jinja.py" "$work/rows.tsv" 1000 >"$work/jinja.html" 2>/dev/null
cmp "$work/qv.html" "$work/jinja.html"
echo "pages identical: $(wc -c <"$work/qv.html") bytes"
for i in $(seq "$runs"); do
  /usr/bin/time -a -o "$work/times" -f "tag templates %e s %M KB" "$cli" "$work/rows.tsv" 1000 >/dev/null
  /usr/bin/time -a -o "$work/times" -f "jinja2        %e s %M KB" \
    /usr/bin/python3 "$here/result_table_jinja.py" "$work/rows.tsv" 1000 >/dev/null 2>&1
done
cat "$work/times"
