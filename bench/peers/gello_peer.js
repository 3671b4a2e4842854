// The fhirpath.js side of the GELLO comparison, doing what qv_gello_cli and
// gello_bench do:
//   node gello_peer.js MODULE QUERIES NAME          makes the data of query
//        NAME, runs it once and prints the summary of its answer
//   node gello_peer.js MODULE QUERIES NAME inside R the same, then runs the
//        compiled query R more times over the same data and reports the
//        median seconds of one run on standard error ("inside SECONDS")
// MODULE is the installed package's folder; QUERIES is gello_queries.txt.
const fhirpath = require(process.argv[2]);
const [queries, name, mode, reps] = process.argv.slice(3);
const q = require("fs").readFileSync(queries, "utf8").split("\n")
  .filter((l) => l && !l.startsWith("#")).map((l) => l.split("\t")).find((f) => f[0] === name);
if (!q) { console.error("no query " + name); process.exit(2); }
const [, data, kind, , text] = q;

// The same values as the GELLO rule makes (gello_peer.h).
const ns = [];
for (let i = 1; i <= 100000; ++i) ns.push(i);
const resource = { ns };
if (data === "ts")
  resource.ts = ns.map((i) => ({
    id: i, code: i % 3 === 0 ? "GLU" : i % 3 === 1 ? "NA" : "K", value: ((i * 37) % 1000) * 0.5,
    unit: "mg/dL", status: i % 5 === 0 ? "preliminary" : "final",
  }));

const number = (v) => (typeof v === "object" && v !== null ? v.value : v);
function summary(r) {
  if (kind === "c") {
    let sum = 0, weighted = 0;
    r.forEach((v, i) => { const x = number(v); sum += x; weighted += (i + 1) * x; });
    return "n=" + r.length + " sum=" + sum.toFixed(4) + " weighted=" + weighted.toFixed(4);
  }
  if (r.length !== 1) return "none";
  return typeof r[0] === "boolean" ? String(r[0]) : number(r[0]).toFixed(4);
}

const run = fhirpath.compile(text);
const answer = run(resource);
console.log(summary(answer));
if (mode === "inside") {
  const times = [];
  for (let k = 0; k < Number(reps); ++k) {
    const t = performance.now();
    run(resource);
    times.push((performance.now() - t) / 1000);
  }
  times.sort((a, b) => a - b);
  console.error("inside " + times[(times.length - 1) >> 1]);
}
