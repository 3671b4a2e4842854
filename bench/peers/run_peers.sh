#!/usr/bin/env bash
# Whole-process comparison with other parsers, on the same files in the same
# run (the library's in-process figures are hl7_message_bench's and
# xml_bench's): xmllint --noout against TXMLDoc::LoadFromFile, and parse + write of a
# large HL7 v2 ORU against @medplum/core (npm) and Debian's python3-hl7, and
# the units against @lhncbc/ucum-lhc (npm) through run_gello_units_peers.py,
# the PIT report text of an ORU batch against python3-hl7, and every
# observation of a 10 MB result batch read through the result model against
# @medplum/core reading the same fields.
#   bench/peers/run_peers.sh BUILD_DIR [RUNS]
# BUILD_DIR is a Release build with benchmarks (it holds bench/qv_peer_cli,
# bench/qv_units_cli, bench/qv_pit_cli, bench/qv_orx_cli, bench/units_bench and bench/xml_bench). The npm packages are installed into $QV_PEERS_DIR (default
# /tmp/qv-peers), never into the source tree. Needs xmllint (libxml2-utils),
# python3-hl7, node and npm, and /usr/bin/time.
set -euo pipefail
build=${1:?usage: run_peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
peers=${QV_PEERS_DIR:-/tmp/qv-peers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/bench/qv_peer_cli"

for pkg in @medplum/core; do
  if [ ! -d "$peers/node_modules/$pkg" ]; then
    mkdir -p "$peers"
    npm install --prefix "$peers" --no-audit --no-fund "$pkg" >/dev/null
  fi
done

# The XML benchmark's own file (written by xml_bench), and ORU messages of
# about 1, 5 and 25 MB laid out as hl7_message_bench makes its 5 MB one.
"$build/bench/xml_bench" --benchmark_filter='^BM_Load$' --benchmark_min_time=0.01 >/dev/null 2>&1
xml=$(dirname "$(mktemp -u)")/qv_xml_bench.xml
python3 - "$work" <<'PY'
import sys
def oru(n):
    t = ["MSH|^~\\&|LAB^1.2.3.4^ISO|HOSP^1.2.3.5^ISO|EHR|HOSP|20240101120000||ORU^R01^ORU_R01|MSG00001|P|2.5.1\r",
         "PID|1||123456^^^HOSP^MR~987654^^^NATION^NI||Doe^Jane^Q^^Dr||19700101|F|||1 Main St^^Town^ST^12345\r",
         "OBR|1|ORD1^EHR|FIL1^LAB|24331-1^Lipid panel^LN|||20240101110000|||||||||1234^Smith^John^^^Dr^MD\r"]
    for i in range(1, n + 1):
        s = str(i)
        t.append("OBX|" + s + "|ST|" + str(10000 + i) + "-" + str(i % 10) + "^Observation number " + s +
                 " of the panel^LN^LOC" + s + "^Local name " + s + "^L|" + str(i % 7 + 1) + "|Result value " + s +
                 " with an escaped \\S\\ component and \\T\\ subcomponent separator, reported as measured|"
                 "mg/dL^milligram per deciliter^UCUM|70-99|N~H|||F|||20240101120000|LAB&Central laboratory&L|"
                 "1234^Smith^John^^^Dr^MD~5678^Jones^Ann^^^Dr^MD|||20240101115900||||Central laboratory^L^^^^"
                 "CLIA&2.16.840.1.113883.4.7&ISO^XX^^^01D0000000|100 Lab Way^^Town^ST^12345^USA^B|"
                 "Specimen received in good condition; no interference noted\r")
    return "".join(t)
for mb, n in ((1, 2000), (5, 10000), (25, 50000)):
    open(f"{sys.argv[1]}/oru{mb}.hl7", "w", newline="").write(oru(n))
PY

# Each peer also reports the seconds of its parse + write alone, timed
# inside its own process.
cat >"$work/medplum.js" <<JS
const { Hl7Message } = require("$peers/node_modules/@medplum/core");
const text = require("fs").readFileSync(process.argv[2], "latin1");
const t = performance.now();
const n = Hl7Message.parse(text).toString().length;
console.error("inside " + (performance.now() - t) / 1000);
console.log(n);
JS
cat >"$work/python_hl7.py" <<'PY'
import sys, time, hl7
d = open(sys.argv[1], encoding="latin-1", newline="").read()
t = time.perf_counter()
n = len(str(hl7.parse(d)))
print("inside", time.perf_counter() - t, file=sys.stderr)
print(n)
PY
# The median of what a peer reports as "inside SECONDS" over RUNS runs.
inside() {
  local vals=()
  for _ in $(seq "$runs"); do vals+=("$("$@" 2>&1 >/dev/null | sed -n 's/^inside //p')"); done
  printf '%s\n' "${vals[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"
}

# Median wall seconds (timed by date) and median peak RSS (MiB, from
# /usr/bin/time) of RUNS runs after one warm-up.
measure() {
  local label=$1; shift
  "$@" >/dev/null 2>&1 || { echo "$label: failed" >&2; return 1; }
  local walls=() rss=()
  for _ in $(seq "$runs"); do
    local t0 t1 out
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    walls+=("$(echo "scale=4; ($t1 - $t0) / 1000000000" | bc -l)")
    /usr/bin/time -o "$work/rss" -f '%M' "$@" >/dev/null 2>&1
    rss+=("$(tail -1 "$work/rss")")
  done
  local w r
  w=$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  r=$(printf '%s\n' "${rss[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p")
  printf '%-44s wall %7.3f s   peak %7.1f MiB\n' "$label" "$w" "$(echo "$r / 1024" | bc -l)"
  echo "$w" >"$work/last"
}
ratio() { echo "scale=1; $1 / $2" | bc -l; }

echo "XML, $(stat -c %s "$xml") bytes"
measure "xmllint --noout" xmllint --noout "$xml"; a=$(cat "$work/last")
measure "qv TXMLDoc::LoadFromFile" "$cli" xml-load "$xml"; b=$(cat "$work/last")
echo "  xmllint / qv: $(ratio "$a" "$b")"
for mb in 1 5 25; do
  f="$work/oru$mb.hl7"
  echo "HL7 ORU parse + write, $(stat -c %s "$f") bytes"
  measure "qv read only" "$cli" read "$f"
  measure "qv parse only (memory held)" "$cli" hl7-parse "$f"
  measure "qv parse + read every value (memory held)" "$cli" hl7-walk "$f"
  measure "qv parse + write" "$cli" hl7-roundtrip "$f"; q=$(cat "$work/last")
  measure "@medplum/core parse + toString" node "$work/medplum.js" "$f"; m=$(cat "$work/last")
  echo "  medplum / qv: $(ratio "$m" "$q") (whole process)"
  echo "  @medplum/core inside its process: $(inside node "$work/medplum.js" "$f") s"
  if [ "$mb" != 25 ]; then
    measure "python3-hl7 parse + str" /usr/bin/python3 "$work/python_hl7.py" "$f"; p=$(cat "$work/last")
    echo "  python3-hl7 / qv: $(ratio "$p" "$q") (whole process)"
    echo "  python3-hl7 inside its process: $(inside /usr/bin/python3 "$work/python_hl7.py" "$f") s"
  fi
done

# The units against UCUM: the same conversions by name and the same unit
# texts read on both sides, alternated, with their results compared.
here=$(cd "$(dirname "$0")" && pwd)
QV_PEERS_DIR="$peers" python3 "$here/run_gello_units_peers.py" "$build" --only units --runs "$runs"

# PIT report text of a batch of 500 ORU^R01 (one OBR of 20 OBX each; the
# batch of bench/pit_bench.cpp) against python3-hl7 parsing the same batch
# and reading the fields of every OBX that the PIT lines show.
pit_case() {
  local f="$work/pit_batch.hl7" pit="$build/bench/qv_pit_cli"
  "$pit" write "$f"
  cat >"$work/python_hl7_obx.py" <<'PY'
import sys, time, hl7
d = open(sys.argv[1], encoding="latin-1", newline="").read()
t = time.perf_counter()
n = 0
for batch in hl7.parse_file(d):
    for message in batch:
        for obx in message.segments("OBX"):
            for field in (3, 5, 6, 7, 8):
                n += len(str(obx[field]))
print("inside", time.perf_counter() - t, file=sys.stderr)
print(n)
PY
  echo "PIT of 500 ORU^R01 (20 OBX each), $(stat -c %s "$f") bytes"
  measure "qv THL72PIT ConvertToPIT" "$pit" pit "$f"; q=$(cat "$work/last")
  measure "python3-hl7 parse + every OBX" /usr/bin/python3 "$work/python_hl7_obx.py" "$f"; p=$(cat "$work/last")
  echo "  python3-hl7 / qv: $(ratio "$p" "$q") (whole process)"
  echo "  python3-hl7 inside its process: $(inside /usr/bin/python3 "$work/python_hl7_obx.py" "$f") s"
}
pit_case

# Every OBX of a 10 MB batch of the project's Epic ORU^R01 (tests/data/hl7)
# repeated under an FHS/BHS: OBX-3 identifier and coding system, OBX-5 and
# OBX-6, read through IMESSAGE_ORX (patient, order and observation cursors)
# against @medplum/core, which reads one message at a time, parsing each
# message of the batch and reading the same fields of its OBX segments. Both
# print the observations and the characters read, which must agree.
orx_case() {
  local f="$work/orx_batch.hl7" src="$here/../../tests/data/hl7/Epic_002_Epic_ORU_R01.hl7"
  python3 - "$src" "$f" <<'PY'
import sys
msg = open(sys.argv[1], encoding="latin-1", newline="").read()
msg = "".join(s + "\r" for s in msg.replace("\n", "\r").split("\r") if s)
parts = ["FHS|^~\\&|MAYOREFLAB|MAYOREFLAB|||20230926||results.hl7||1\r", "BHS|^~\\&|MAYOREFLAB|MAYOREFLAB\r"]
n = size = 0
while size < 10 * 1024 * 1024:
    m = msg.replace("|169066674328696234|", "|M%08d|" % n, 1)
    parts.append(m)
    size += len(m)
    n += 1
parts += ["BTS|%d\r" % n, "FTS|1\r"]
open(sys.argv[2], "w", encoding="latin-1", newline="").write("".join(parts))
PY
  cat >"$work/medplum_obx.js" <<JS
const { Hl7Message } = require("$peers/node_modules/@medplum/core");
const text = require("fs").readFileSync(process.argv[2], "latin1");
const t = performance.now();
let n = 0, observations = 0, current = [];
const read = () => {
  if (current.length === 0) return;
  for (const obx of Hl7Message.parse(current.join("\\r")).getAllSegments("OBX")) {
    n += obx.getComponent(3, 1).length + obx.getComponent(3, 3).length;
    n += obx.getField(5).toString().length + obx.getComponent(6, 1).length;
    ++observations;
  }
  current = [];
};
for (const s of text.split("\\r")) {
  if (s.startsWith("MSH")) read();
  if (s === "" || ["FHS", "BHS", "BTS", "FTS"].includes(s.slice(0, 3))) continue;
  current.push(s);
}
read();
console.error("inside " + (performance.now() - t) / 1000);
console.log(observations + " " + n);
JS
  local ours theirs
  ours=$("$build/bench/qv_orx_cli" "$f")
  theirs=$(node "$work/medplum_obx.js" "$f" 2>/dev/null)
  echo "Every OBX of a result batch through IMESSAGE_ORX, $(stat -c %s "$f") bytes"
  [ "$ours" = "$theirs" ] || { echo "  results differ: qv $ours, @medplum/core $theirs" >&2; return 1; }
  echo "  both read: $ours (observations, characters)"
  measure "qv IMESSAGE_ORX every OBX" "$build/bench/qv_orx_cli" "$f"; q=$(cat "$work/last")
  measure "@medplum/core parse + every OBX" node "$work/medplum_obx.js" "$f"; m=$(cat "$work/last")
  echo "  medplum / qv: $(ratio "$m" "$q") (whole process)"
  echo "  @medplum/core inside its process: $(inside node "$work/medplum_obx.js" "$f") s"
}
orx_case
