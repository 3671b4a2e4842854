// The UCUM side of the units comparison (@lhncbc/ucum-lhc), doing what
// qv_units_cli does:
//   node ucum_units.js MODULE convert PAIRS N [inside R]
//   node ucum_units.js MODULE parse TEXTS N [inside R]
// MODULE is the installed package's folder. convert makes N conversions by
// unit name cycling through PAIRS (unit_pairs.txt) and prints the sum of the
// results; parse reads the texts of TEXTS (unit_texts.txt) N times in turn
// with validateUnitString, then prints how many were valid and the sum of
// 1 of each text converted into its check unit. With "inside R" the work is
// done R more times and the median seconds of one round are reported on
// standard error ("inside SECONDS").
const ucum = require(process.argv[2]);
const utils = ucum.UcumLhcUtils.getInstance();
const [mode, file, count, inside, reps] = process.argv.slice(3);
const n = Number(count);
const rows = require("fs").readFileSync(file, "utf8").split("\n")
  .filter((l) => l && !l.startsWith("#")).map((l) => l.split("\t"));

function convert() {
  let sum = 0;
  for (let i = 0, p = 0, v = 0; i < n; ++i) {
    const r = rows[p], mw = Number(r[4]);
    const c = mw ? utils.convertUnitTo(r[2], 1 + v, r[3], { molecularWeight: mw })
                 : utils.convertUnitTo(r[2], 1 + v, r[3]);
    if (c.status !== "succeeded") throw new Error(r[2] + " -> " + r[3] + ": " + c.msg);
    sum += c.toVal;
    if (++p === rows.length) p = 0;
    if (++v === 100) v = 0;
  }
  return sum;
}
function parse() {
  let valid = 0;
  for (let i = 0, p = 0; i < n; ++i) {
    if (utils.validateUnitString(rows[p][1]).status === "valid") ++valid;
    if (++p === rows.length) p = 0;
  }
  return valid;
}
const work = mode === "convert" ? convert : parse;
let out = work();
if (mode === "convert") {
  console.log(out.toPrecision(6));
} else {
  let check = 0;
  for (const r of rows) {
    const c = utils.convertUnitTo(r[1], 1, r[3]);
    if (c.status !== "succeeded") throw new Error(r[1] + " -> " + r[3] + ": " + c.msg);
    check += c.toVal;
  }
  console.log("valid=" + out + " check=" + check.toPrecision(6));
}
if (inside === "inside") {
  const times = [];
  for (let k = 0; k < Number(reps); ++k) {
    const t = performance.now();
    work();
    times.push((performance.now() - t) / 1000);
  }
  times.sort((a, b) => a - b);
  console.error("inside " + times[(times.length - 1) >> 1]);
}
