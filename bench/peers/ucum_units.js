// The UCUM side of the units comparison (@lhncbc/ucum-lhc), doing what
// qv_units_cli does:
//   node ucum_units.js MODULE convert PAIRS N
//   node ucum_units.js MODULE intern N
// MODULE is the installed package's folder. Prints the sum of the results.
const ucum = require(process.argv[2]);
const utils = ucum.UcumLhcUtils.getInstance();
const mode = process.argv[3];
let sum = 0;
if (mode === "convert") {
  const pairs = require("fs").readFileSync(process.argv[4], "utf8").split("\n")
    .filter((l) => l && !l.startsWith("#")).map((l) => l.split("\t"));
  const n = Number(process.argv[5]);
  for (let i = 0; i < n; ++i) {
    const p = pairs[i % pairs.length];
    const mw = Number(p[4]);
    const r = mw ? utils.convertUnitTo(p[2], 1 + (i % 100), p[3], { molecularWeight: mw })
                 : utils.convertUnitTo(p[2], 1 + (i % 100), p[3]);
    if (r.status !== "succeeded") throw new Error(p[2] + " -> " + p[3] + ": " + r.msg);
    sum += r.toVal;
  }
} else if (mode === "intern") {
  const n = Number(process.argv[4]);
  const bases = ["m", "s", "kg", "A"];
  for (let i = 0; i < n; ++i) {
    let k = i, text = "";
    for (let u = 0; u < bases.length; ++u) {
      text += (u ? "." : "") + bases[u] + String((k % 10) + 1);
      k = Math.floor(k / 10);
    }
    const r = utils.validateUnitString(text);
    if (r.status !== "valid") throw new Error(text + ": " + r.msg);
    sum += 1;
  }
}
console.log(sum.toPrecision(6));
