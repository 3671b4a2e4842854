#!/bin/sh
# Fails when a function or a variable is defined and exported by more than
# one of the given shared libraries: the loader then decides which one each
# caller gets, and two different definitions can both be in use.
#   unique_exports.sh LIBRARY...
set -eu
for lib in "$@"; do
  # Functions and data (T, D, B, R) only: vague-linkage copies of inline
  # code and templates (W, V, u) are one definition by design.
  nm -D --defined-only "$lib" | awk -v lib="$(basename "$lib")" \
    '$2 ~ /^[TDBR]$/ && $3 !~ /^(_edata|_end|__bss_start|_init|_fini)$/ { print $3, lib }'
done | sort -u | awk '
  { count[$1]++; where[$1] = where[$1] " " $2 }
  END {
    bad = 0
    for (name in count) if (count[name] > 1) { print "defined in more than one library: " name ":" where[name]; bad = 1 }
    exit bad
  }'
