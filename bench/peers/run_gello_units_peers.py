#!/usr/bin/env python3
"""GELLO against fhirpath.js and units against @lhncbc/ucum-lhc, side by side.

  bench/peers/run_gello_units_peers.py BUILD_DIR [--runs N] [--rounds N] [--only gello|units]

BUILD_DIR is a Release build with benchmarks (bench/qv_gello_cli,
bench/qv_units_cli, bench/gello_bench, bench/units_bench). The npm packages
fhirpath and @lhncbc/ucum-lhc are installed into $QV_PEERS_DIR (default
/tmp/qv-peers), never into the source tree. Needs node and npm.

Each line is one piece of work done by both sides. Whole process: the peer's
command (A) and ours (B) run in turn, A B A B ..., RUNS times each after one
warm-up of each whose output must be the same on both sides; the line gives
the median wall seconds of each and their ratio A/B. In process: the peer
times the work inside node around the call, we take Google Benchmark's time
of the same work; ROUNDS rounds of each in turn, medians, ratio A/B. A line
whose two sides print different results says MISMATCH, and the script then
exits 1.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.environ.get("QV_PEERS_DIR", "/tmp/qv-peers")
mismatches = 0


def install_peers():
    for pkg in ("fhirpath", "@lhncbc/ucum-lhc"):
        if not os.path.isdir(os.path.join(PEERS, "node_modules", pkg)):
            os.makedirs(PEERS, exist_ok=True)
            subprocess.run(["npm", "install", "--prefix", PEERS, "--no-audit", "--no-fund", pkg],
                           check=True, stdout=subprocess.DEVNULL)


def run(cmd):
    """Wall seconds, standard output and standard error of one run."""
    t = time.perf_counter()
    p = subprocess.run(cmd, capture_output=True, text=True)
    wall = time.perf_counter() - t
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), p.stderr))
    return wall, p.stdout.strip(), p.stderr


def check(label, a, b):
    global mismatches
    if a != b:
        mismatches += 1
        print("  MISMATCH %s: peer %r, ours %r" % (label, a, b))
        return False
    return True


def whole(label, peer, ours, runs):
    _, a, _ = run(peer)
    _, b, _ = run(ours)
    same = check(label, a, b)
    ta, tb = [], []
    for _ in range(runs):
        ta.append(run(peer)[0])
        tb.append(run(ours)[0])
    ma, mb = statistics.median(ta), statistics.median(tb)
    print("%-36s whole process  peer %8.3f s  ours %8.3f s  ratio %6.1f  %s" %
          (label, ma, mb, ma / mb, "same result: " + b if same else "DIFFERENT"))


def inside(cmd):
    """The "inside SECONDS" figure and the output of one peer run."""
    _, out, err = run(cmd)
    for line in err.splitlines():
        if line.startswith("inside "):
            return float(line.split()[1]), out
    sys.exit("no inside figure: " + " ".join(cmd))


def bench(exe, pattern):
    """Google Benchmark's real time in seconds and label of each benchmark."""
    _, out, _ = run([exe, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                     "--benchmark_min_time=0.5"])
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return {b["name"]: (b["real_time"] * scale[b["time_unit"]], b.get("label", ""))
            for b in json.loads(out)["benchmarks"]}


def in_process(label, peer_times, our_times, same):
    ma, mb = statistics.median(peer_times), statistics.median(our_times)
    print("%-36s in process     peer %8.3g s  ours %8.3g s  ratio %6.1f  %s" %
          (label, ma, mb, ma / mb, "same result" if same else "DIFFERENT"))


def gello(build, runs, rounds):
    fhirpath = os.path.join(PEERS, "node_modules", "fhirpath")
    table = os.path.join(HERE, "gello_queries.txt")
    names = [l.split("\t")[0] for l in open(table) if l.strip() and not l.startswith("#")]
    cli = os.path.join(build, "bench", "qv_gello_cli")
    print("GELLO against fhirpath.js, 10^5 numbers and 10^5 tuples made inside each run")
    for n in names:
        whole("gello " + n, ["node", os.path.join(HERE, "gello_peer.js"), fhirpath, table, n],
              [cli, table, n], runs)
    peer, ours, labels, results = {n: [] for n in names}, {n: [] for n in names}, {}, {}
    for _ in range(rounds):
        for n in names:
            t, out = inside(["node", os.path.join(HERE, "gello_peer.js"), fhirpath, table, n, "inside", "5"])
            peer[n].append(t)
            results[n] = out
        for name, (t, label) in bench(os.path.join(build, "bench", "gello_bench"), "BM_Peer/").items():
            n = name.split("/", 1)[1]
            ours[n].append(t)
            labels[n] = label
    for n in names:
        same = check("gello " + n + " in process", results[n], labels.get(n))
        in_process("gello " + n, peer[n], ours[n], same)


def units(build, runs, rounds):
    ucum = os.path.join(PEERS, "node_modules", "@lhncbc", "ucum-lhc")
    js = os.path.join(HERE, "ucum_units.js")
    cli = os.path.join(build, "bench", "qv_units_cli")
    pairs, texts = os.path.join(HERE, "unit_pairs.txt"), os.path.join(HERE, "unit_texts.txt")
    conversions, parses = 1000000, 1000000
    print("Units against @lhncbc/ucum-lhc")
    whole("units: 10^6 conversions by name", ["node", js, ucum, "convert", pairs, str(conversions)],
          [cli, "convert", pairs, str(conversions)], runs)
    whole("units: 10^6 unit texts read", ["node", js, ucum, "parse", texts, str(parses)],
          [cli, "parse", texts, str(parses)], runs)
    pc, pp, oc, op = [], [], [], []
    for _ in range(rounds):
        t, _ = inside(["node", js, ucum, "convert", pairs, str(conversions), "inside", "5"])
        pc.append(t / conversions)
        t, _ = inside(["node", js, ucum, "parse", texts, str(parses), "inside", "5"])
        pp.append(t / parses)
        b = bench(os.path.join(build, "bench", "units_bench"), "BM_ConvertByName|BM_ReadUnitTexts")
        oc.append(b["BM_ConvertByName"][0])
        op.append(b["BM_ReadUnitTexts"][0])
    # The results were compared in the whole-process runs above.
    in_process("units: one conversion by name", pc, oc, True)
    in_process("units: one unit text read", pp, op, True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--only", choices=("gello", "units"))
    a = ap.parse_args()
    install_peers()
    if a.only != "units":
        gello(a.build, a.runs, a.rounds)
    if a.only != "gello":
        units(a.build, a.runs, a.rounds)
    if mismatches:
        print("%d line(s) with different results" % mismatches)
        sys.exit(1)


if __name__ == "__main__":
    main()
