#!/usr/bin/env python3
"""Writes the SNOMED table folder's code sets and embedded subset from an RF2
snapshot (the program carries no SNOMED CT content of its own).

  rf2_terminology_tables.py SNAPSHOT_DIR OUT_DIR [--subset IDS_FILE] [--code-set NAME:FILE:ROOT ...]

Code sets: for each of the program's ten (or the ones given with --code-set),
an HL7 message of ZTV segments, the root and then its active descendants by
"is a", depth first, children in the order of their texts:
ZTV|concept|parent|level|concept^text^SNOMED-CT. A set whose root the
snapshot lacks is not written.

Subset: "EmbeddedSnomed.cds", tab-separated SNOMED_CODE, SNOMED_TXT, ALT_TEXT,
TLC, one line a concept named in IDS_FILE (one identifier a line, optionally
a tab and the everyday text; "#" starts a comment). TLC is the top-level
concept above it (404684003 clinical finding, 71388002 procedure); an
identifier the snapshot lacks or that is inactive is skipped.

Text is the first active synonym (by description identifier), else the fully
specified name without its semantic tag.
"""
import argparse, glob, os, re, sys, time

CODE_SETS = [
    ("Providers", "Occupation.hl7", "223366009"),
    ("Velocities", "272147009.snomed", "272147009"),
    ("Episodicities", "288526004.snomed", "288526004"),
    ("Courses", "288524001.snomed", "288524001"),
    ("Severities", "272141005.snomed", "272141005"),
    ("PathologicalProcess", "308489006.snomed", "308489006"),
    ("Stage", "106240007.snomed", "106240007"),
    ("SurgicalAccess", "309795001.snomed", "309795001"),
    ("Priority", "272125009.snomed", "272125009"),
    ("Relative", "relative.hl7", "125677006"),
]
ROOT = "138875005"
IS_A = "116680003"
FSN, SYNONYM = "900000000000003001", "900000000000013009"
TOP_LEVELS = ("404684003", "71388002")
# HL7 delimiters must not reach a field.
UNSAFE = re.compile(r"[|^~\\&\r\n]")


def rows(snapshot, pattern):
    files = sorted(glob.glob(os.path.join(snapshot, pattern)))
    if not files:
        sys.exit("no file %s in %s" % (pattern, snapshot))
    with open(files[0], encoding="utf-8") as f:
        header = f.readline().rstrip("\r\n").split("\t")
        for line in f:
            values = line.rstrip("\r\n").split("\t")
            if len(values) == len(header):
                yield dict(zip(header, values))


def load(snapshot):
    active = {r["id"] for r in rows(snapshot, "sct2_Concept_Snapshot*.txt") if r["active"] == "1"}
    synonyms, fsns = {}, {}
    for r in rows(snapshot, "sct2_Description_Snapshot*.txt"):
        if r["active"] != "1" or r["conceptId"] not in active:
            continue
        target = synonyms if r["typeId"] == SYNONYM else fsns if r["typeId"] == FSN else None
        if target is not None:
            target.setdefault(r["conceptId"], []).append((int(r["id"]), r["term"]))
    texts = {}
    for c in active:
        if c in synonyms:
            texts[c] = [t for _, t in sorted(synonyms[c])]
        elif c in fsns:
            texts[c] = [re.sub(r"\s*\([^()]*\)$", "", sorted(fsns[c])[0][1])]
    children, parents = {}, {}
    for r in rows(snapshot, "sct2_Relationship_Snapshot*.txt"):
        if r["active"] != "1" or r["typeId"] != IS_A:
            continue
        s, d = r["sourceId"], r["destinationId"]
        if s in active and d in active:
            children.setdefault(d, set()).add(s)
            parents.setdefault(s, set()).add(d)
    return active, texts, children, parents


def clean(text):
    return UNSAFE.sub(" ", text)


def code_set(root, texts, children):
    """The ZTV rows of the tree below root, depth first (no recursion)."""
    out = ["ZTV|%s|%s|0|%s^%s^SNOMED-CT" % (root, root, root, clean(texts.get(root, [root])[0]))]
    order = lambda c: (texts.get(c, [c])[0].lower(), c)
    stack = [(c, root, 1, (root,)) for c in sorted(children.get(root, ()), key=order, reverse=True)]
    while stack:
        concept, parent, level, path = stack.pop()
        if concept in path:  # a cycle in a damaged snapshot
            continue
        out.append("ZTV|%s|%s|%d|%s^%s^SNOMED-CT" % (concept, parent, level, concept,
                                                     clean(texts.get(concept, [concept])[0])))
        below = sorted(children.get(concept, ()), key=order, reverse=True)
        stack.extend((c, concept, level + 1, path + (concept,)) for c in below)
    return out


def top_level(concept, parents):
    seen, todo = set(), [concept]
    while todo:
        c = todo.pop()
        if c in TOP_LEVELS:
            return c
        if c in seen:
            continue
        seen.add(c)
        todo.extend(parents.get(c, ()))
    return ""


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("snapshot")
    p.add_argument("out")
    p.add_argument("--subset")
    p.add_argument("--code-set", action="append", default=[], metavar="NAME:FILE:ROOT")
    a = p.parse_args()
    active, texts, children, parents = load(a.snapshot)
    os.makedirs(a.out, exist_ok=True)
    sets = [tuple(s.split(":", 2)) for s in a.code_set] or CODE_SETS
    stamp = time.strftime("%Y%m%d%H%M%S")
    for name, file_name, root in sets:
        if root not in active:
            print("%s: root %s not in the snapshot, not written" % (name, root))
            continue
        lines = ["MSH|^~\\&|QvADLEdit|RF2|||%s||ZTV^Z01|%s|P|2.3.1" % (stamp, root)] + code_set(root, texts, children)
        with open(os.path.join(a.out, os.path.basename(file_name)), "w", encoding="utf-8", newline="") as f:
            f.write("\r".join(lines) + "\r")
        print("%s: %d rows" % (name, len(lines) - 1))
    if a.subset:
        out = ["SNOMED_CODE\tSNOMED_TXT\tALT_TEXT\tTLC"]
        with open(a.subset, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].rstrip("\r\n")
                if not line.strip():
                    continue
                concept, _, alt = line.partition("\t")
                concept = concept.strip()
                if concept not in active:
                    print("subset: %s skipped" % concept)
                    continue
                names = texts.get(concept, [concept])
                alt = alt.strip() or (names[1] if len(names) > 1 else "")
                tab = lambda t: t.replace("\t", " ").replace("\r", " ").replace("\n", " ")
                out.append("\t".join([concept, tab(names[0]), tab(alt), top_level(concept, parents)]))
        with open(os.path.join(a.out, "EmbeddedSnomed.cds"), "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(out) + "\n")
        print("subset: %d rows" % (len(out) - 1))


if __name__ == "__main__":
    main()
