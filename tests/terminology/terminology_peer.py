#!/usr/bin/env python3
"""A terminology server for the tests: answers MFQ^M03 questions over MLLP
from a SNOMED CT store loaded from an RF2 snapshot folder.

    terminology_peer.py SNAPSHOT_FOLDER [--reply normal|bare|ca|ae-err|ae]
                        [--version TEXT|none] [--split-tree]
                        [--icd10 TABULAR_XML] [--loinc LOINC_CSV]
                        [--valuesets ROWS_FILE] [--refuse LABEL]

Listens on a free port of 127.0.0.1 and prints the port on the first line of
standard output; ends when its standard input closes. --reply chooses what every answer acknowledges with:
normal (MSA AA and the rows), bare (MSA AA, no rows), ca (MSA CA and the
rows), ae-err (MSA AE then an ERR), ae (MSA AE, the text in MSA-6 only).

Rows are RDT segments; a concept row's columns are: 0 "CONCEPT", 1 the
identifier, 2 the status (0 active, 1 retired), 3 the fully specified name,
4 empty, 5 "SNOMED-CT", 6 "1" when primitive, 7 "Y" when it has children,
8 empty, 9 the preferred term.

--version answers VERSIONID with that text (none: with no row) instead of
the snapshot's effective time. A tree (BUILD_TREE_FOR_CONCEPT) is the
CONCEPT rows of the concept and its ancestors, then one PATH row per way down
from the top; --split-tree adds a PATH row that starts at the concept's first
parent instead. A canonical form (SNOMED_CANONICAL_FORM) of "focus" or
"focus:attribute=value,..." is one row per defining relationship of the focus
and per refinement: "name(id)", "term(id)" and an empty column. A search
(CONCEPT_SEARCH) with a root concept (QRD-10's first repetition, text
"ROOT") finds only concepts below it.

--icd10 loads an ICD-10 tabular file: chapter, section and diag elements,
each with a name (or an id) and a desc, nested. The diseases are the
top-level chapters, the procedures the chapters inside "procedures". A row's
columns: 0 the code, 1 the desc, 5 the sex, 7 and 8 the age codes (the
attributes sex, min and max of the element), 12 "1" for a leaf (selectable),
14 "1" when the element has highlight="1", 17 the parent's code, 18 "Y" with
children, 20 "DISEASE" or "PROCEDURE". ICD10_SEARCH finds the words of QRD-9
in the descs (root "PROCEDURE": procedures only), in file order.

--loinc loads a Loinc.csv (LOINC_NUM, LONG_COMMON_NAME, SYSTEM, CLASSTYPE):
the virtual-table queries (VQQ^Q01) LOINC_CODES (every code) and
LOINC_SEARCH (criterion 1 the words, criterion 2 the row limit) answer an
RDF of the four columns and one RDT per code.

--valuesets keeps the site's value sets in a store loaded from a file of RDT
segments, one a line (a member's row: 0 set name, 1 member ID, 2 revision,
3 label, 4 value type, 5 provider, empty for the default list). MFQ^M05
VALUESET_NAMES (QRD-10) answers one row per list, set name and provider
("default" for the default list), in the order the lists first appear;
VALUESET answers the members of the set named in QRD-11 for the provider in
QRD-8. MFN^M05 updates are checked before they are applied: MFI-1 VALUESET
with MFE-1 MUP (the revision must be above the stored one) or
VALUESET_DELETE with MDL, MFI-3 UPD, MFI-6 AL, MFE-2 the MSH-10, MFE-4 the
member ID (column 1) coded "L", the set name in upper case. The MFA's status
(MFA-4) is "S" for an applied update, else "U" with the reason; --refuse
fails every update of a member with that label.
"""

import argparse
import asyncio
import csv
import glob
import os
import re
import sqlite3
import sys
import threading
import time

import xml.etree.ElementTree as ET

import hl7
import hl7.mllp

IS_A = "116680003"
FSN = "900000000000003001"
SYNONYM = "900000000000013009"
PRIMITIVE = "900000000000074008"


def load_store(folder):
    """An in-memory store of the snapshot, descriptions indexed with FTS5."""
    db = sqlite3.connect(":memory:")
    db.executescript(
        """
        CREATE TABLE concept (id TEXT PRIMARY KEY, active INTEGER, primitive INTEGER);
        CREATE TABLE description (id TEXT, concept TEXT, type TEXT, term TEXT, active INTEGER);
        CREATE TABLE relationship (source TEXT, destination TEXT, type TEXT, active INTEGER);
        CREATE VIRTUAL TABLE words USING fts5(term, concept UNINDEXED);
        """
    )

    def rows(pattern):
        (path,) = glob.glob(os.path.join(folder, pattern))
        with open(path, encoding="utf-8", newline="") as f:
            header = f.readline().rstrip("\r\n").split("\t")
            for line in f:
                yield dict(zip(header, line.rstrip("\r\n").split("\t")))

    version = None
    for r in rows("sct2_Concept_Snapshot_*.txt"):
        db.execute(
            "INSERT INTO concept VALUES (?, ?, ?)",
            (r["id"], int(r["active"]), int(r["definitionStatusId"] == PRIMITIVE)),
        )
        version = max(version or r["effectiveTime"], r["effectiveTime"])
    for r in rows("sct2_Description_Snapshot-*.txt"):
        db.execute(
            "INSERT INTO description VALUES (?, ?, ?, ?, ?)",
            (r["id"], r["conceptId"], r["typeId"], r["term"], int(r["active"])),
        )
        if r["active"] == "1":
            db.execute("INSERT INTO words VALUES (?, ?)", (r["term"], r["conceptId"]))
    for r in rows("sct2_Relationship_Snapshot_*.txt"):
        db.execute(
            "INSERT INTO relationship VALUES (?, ?, ?, ?)",
            (r["sourceId"], r["destinationId"], r["typeId"], int(r["active"])),
        )
    return db, version


class Question:
    """The QRD of a request, read through python3-hl7's containers."""

    def __init__(self, message):
        self.message = message
        self.qrd = message.segment("QRD")

    def repetitions(self, field):
        if field >= len(self.qrd) or str(self.qrd[field]) == "":
            return []
        return list(self.qrd[field])

    def component(self, field, repetition, component):
        reps = self.repetitions(field)
        if repetition >= len(reps):
            return ""
        rep = reps[repetition]
        if isinstance(rep, str):
            value = rep if component == 0 else ""
        else:
            value = str(rep[component]) if component < len(rep) else ""
        return self.message.unescape(value)

    def kind(self):
        return self.component(4, 0, 0)


def escape(text):
    out = []
    for ch in text:
        out.append({"\\": "\\E\\", "|": "\\F\\", "^": "\\S\\", "~": "\\R\\", "&": "\\T\\"}.get(ch, ch))
    return "".join(out)


class Store:
    def __init__(self, db, version, split_tree=False):
        self.db = db
        self.version = version
        self.split_tree = split_tree

    def scalar(self, sql, *args):
        row = self.db.execute(sql, args).fetchone()
        return row[0] if row else None

    def term(self, concept, type_):
        return self.scalar(
            "SELECT term FROM description WHERE concept = ? AND type = ? AND active = 1 ORDER BY id", concept, type_
        ) or ""

    def children(self, concept):
        return [
            r[0]
            for r in self.db.execute(
                "SELECT source FROM relationship WHERE destination = ? AND type = ? AND active = 1 ORDER BY source",
                (concept, IS_A),
            )
        ]

    def parents(self, concept):
        return [
            r[0]
            for r in self.db.execute(
                "SELECT destination FROM relationship WHERE source = ? AND type = ? AND active = 1 ORDER BY destination",
                (concept, IS_A),
            )
        ]

    def ancestors(self, concept):
        seen, todo = [], self.parents(concept)
        while todo:
            c = todo.pop(0)
            if c not in seen:
                seen.append(c)
                todo.extend(self.parents(c))
        return seen

    def concept_row(self, concept):
        found = self.db.execute("SELECT active, primitive FROM concept WHERE id = ?", (concept,)).fetchone()
        if not found:
            return None
        active, primitive = found
        return [
            "CONCEPT",
            concept,
            "0" if active else "1",
            self.term(concept, FSN),
            "",
            "SNOMED-CT",
            "1" if primitive else "0",
            "Y" if self.children(concept) else "N",
            "",
            self.term(concept, SYNONYM),
        ]

    def answer(self, q):
        kind = q.kind()
        subject = q.component(9, 0, 0)
        if kind == "CONCEPT_BY_ID":
            rows = [self.concept_row(q.component(9, i, 0)) for i in range(len(q.repetitions(9)))]
            return [r for r in rows if r]
        if kind == "CHILDREN":
            return [self.concept_row(c) for c in self.children(subject)]
        if kind == "IMMEDIATE_PARENTS":
            return [self.concept_row(c) for c in self.parents(subject)]
        if kind == "PARENT_IDS":
            return [[c] for c in self.ancestors(subject)]
        if kind == "SYNONYM_OF":
            return [
                [r[0]]
                for r in self.db.execute(
                    "SELECT term FROM description WHERE concept = ? AND type = ? AND active = 1 ORDER BY id",
                    (subject, SYNONYM),
                )
            ]
        if kind == "WORD_EQUIVALENTS":
            return [[subject]]
        if kind == "VERSIONID":
            return [] if self.version == "none" else [[self.version]]
        if kind == "BUILD_TREE_FOR_CONCEPT":
            return self.tree(subject)
        if kind == "RELATIONSHIP_TYPE":
            return self.relationship(subject, q.component(10, 0, 0))
        if kind == "SNOMED_CANONICAL_FORM":
            return self.canonical_form(subject)
        if kind == "CONCEPT_SEARCH":
            return self.search(q)
        raise LookupError("Unsupported question: " + kind)

    def paths(self, concept):
        parents = self.parents(concept)
        if not parents:
            return [[concept]]
        return [p + [concept] for parent in parents for p in self.paths(parent)]

    def tree(self, concept):
        if not self.concept_row(concept):
            return []
        rows = [self.concept_row(c) for c in [concept] + self.ancestors(concept)]
        paths = self.paths(concept)
        if self.split_tree and len(paths[0]) > 1:
            paths.append(paths[0][-2:])
        return rows + [["PATH"] + p for p in paths]

    def relationship(self, source, destination):
        # The characteristic type (0, defining) in column 9, refinability (1, optional) in column 10.
        return [
            ["RELATIONSHIP", r[0], "0", "", "", "SNOMED-CT", "", "", "", "0", "1"]
            for r in self.db.execute(
                "SELECT type FROM relationship WHERE source = ? AND destination = ? AND active = 1 ORDER BY type",
                (source, destination),
            )
        ]

    def named(self, concept):
        return "%s(%s)" % (self.term(concept, SYNONYM), concept)

    def canonical_form(self, expression):
        focus, _, refinements = expression.partition(":")
        pairs = [
            (r[0], r[1])
            for r in self.db.execute(
                "SELECT type, destination FROM relationship WHERE source = ? AND active = 1 ORDER BY type, destination",
                (focus.strip(),),
            )
        ]
        for part in filter(None, refinements.split(",")):
            attribute, _, value = part.partition("=")
            pairs.append((attribute.strip(), value.strip()))
        return [[self.named(a), self.named(v), ""] for a, v in pairs]

    def search(self, q):
        words = re.findall(r"\w+", q.component(9, 0, 0))
        limit = int(q.component(7, 0, 0) or "500")
        flags = [q.component(11, i, 0) for i in range(len(q.repetitions(11)))]
        outdated = "WANT_OUTDATED=True" in flags
        below = [
            q.component(10, i, 0)
            for i in range(1, len(q.repetitions(10)))
            if q.component(10, i, 2) == "CHILDOF" and q.component(10, i, 1) == "FALSE"
        ]
        if q.component(10, 0, 1) == "ROOT" and q.component(10, 0, 0):
            below.append(q.component(10, 0, 0))
        if not words:
            return []
        match = " AND ".join('"%s"*' % w.replace('"', "") for w in words)
        found = []
        for (concept,) in self.db.execute(
            "SELECT DISTINCT concept FROM words WHERE words MATCH ? ORDER BY concept", (match,)
        ):
            row = self.concept_row(concept)
            if not row or (row[2] != "0" and not outdated):
                continue
            if any(b not in self.ancestors(concept) for b in below):
                continue
            found.append(row)
        return found[:limit]


class ICD10:
    """The codes of a tabular file, with FTS5 over their descs."""

    def __init__(self, path):
        self.rows = {}
        self.order = []
        self.children = {}
        self.top = {"DISEASE": [], "PROCEDURE": []}
        self.db = sqlite3.connect(":memory:")
        self.db.execute("CREATE VIRTUAL TABLE descs USING fts5(text, code UNINDEXED)")
        root = ET.parse(path).getroot()
        for chapter in root.findall("chapter"):
            self.add(chapter, "", "DISEASE")
        for procedures in root.findall("procedures"):
            for chapter in procedures.findall("chapter"):
                self.add(chapter, "", "PROCEDURE")

    def add(self, element, parent, kind):
        code = element.findtext("name") or element.get("id")
        nested = [e for e in element if e.tag in ("section", "diag")]
        row = [""] * 21
        row[0] = code
        row[1] = element.findtext("desc") or ""
        row[5] = element.get("sex", "")
        row[7] = element.get("min", "")
        row[8] = element.get("max", "")
        row[12] = "0" if nested else "1"
        row[14] = element.get("highlight", "0")
        row[17] = parent
        row[18] = "Y" if nested else "N"
        row[20] = kind
        self.rows[code] = row
        self.order.append(code)
        self.children[code] = []
        if parent:
            self.children[parent].append(code)
        else:
            self.top[kind].append(code)
        self.db.execute("INSERT INTO descs VALUES (?, ?)", (row[1], code))
        for e in nested:
            self.add(e, code, kind)

    def answer(self, kind, q):
        subject = q.component(9, 0, 0)
        if kind == "ICD10_TOP_LEVEL":
            return [self.rows[c] for c in self.top["DISEASE"]]
        if kind == "ICD10_PROCEDURE_TOP_LEVEL":
            return [self.rows[c] for c in self.top["PROCEDURE"]]
        if kind in ("ICD10_CHILDREN", "ICD10_PROCEDURE_CHILDREN"):
            return [self.rows[c] for c in self.children.get(subject, [])]
        words = re.findall(r"\w+", subject)
        if not words:
            return []
        limit = int(q.component(7, 0, 0) or "100")
        procedures = q.component(10, 0, 0) == "PROCEDURE"
        match = " AND ".join('"%s"*' % w for w in words)
        found = {r[0] for r in self.db.execute("SELECT code FROM descs WHERE descs MATCH ?", (match,))}
        rows = [
            self.rows[c]
            for c in self.order
            if c in found and (self.rows[c][20] == "PROCEDURE") == procedures
        ]
        return rows[:limit]


class Loinc:
    """The codes of a Loinc.csv, with FTS5 over their names."""

    def __init__(self, path):
        with open(path, encoding="utf-8", newline="") as f:
            self.rows = [
                [r["LOINC_NUM"], r["LONG_COMMON_NAME"], r["SYSTEM"], r["CLASSTYPE"]] for r in csv.DictReader(f)
            ]
        self.db = sqlite3.connect(":memory:")
        self.db.execute("CREATE VIRTUAL TABLE names USING fts5(text, position UNINDEXED)")
        for i, r in enumerate(self.rows):
            self.db.execute("INSERT INTO names VALUES (?, ?)", (r[1], i))

    def answer(self, name, criteria):
        if name == "LOINC_CODES":
            return self.rows
        if name == "LOINC_SEARCH":
            words = re.findall(r"\w+", criteria[0] if criteria else "")
            limit = int(criteria[1]) if len(criteria) > 1 and criteria[1].isdigit() else 500
            if not words:
                return []
            match = " AND ".join('"%s"*' % w for w in words)
            found = sorted(r[0] for r in self.db.execute("SELECT position FROM names WHERE names MATCH ?", (match,)))
            return [self.rows[i] for i in found][:limit]
        raise LookupError("Unsupported virtual table: " + name)


def vtq_answer(request, loinc):
    """The name of a virtual-table query and its rows."""
    vtq = request.segment("VTQ")
    name = str(vtq[3][0][0]) if len(vtq) > 3 and not isinstance(vtq[3][0], str) else str(vtq[3])
    criteria = []
    if len(vtq) > 5 and str(vtq[5]):
        for rep in vtq[5]:
            value = str(rep[2]) if not isinstance(rep, str) and len(rep) > 2 else ""
            criteria.append(request.unescape(value))
    if loinc is None:
        raise LookupError("No LOINC table loaded")
    return name, loinc.answer(name, criteria)


def vtq_reply(request, mode, name, rows, error):
    control = request.segment("MSH")[10]
    header = "MSH|^~\\&|TERMPEER|TEST|||%s||VTR^Q01|R%s|P|2.3.1" % (time.strftime("%Y%m%d%H%M%S"), control)
    if error is not None:
        return [header, "MSA|AE|%s" % control, "ERR|^^^207&%s" % escape(error)]
    segments = [header, "MSA|AA|%s" % control, "QAK|%s|OK" % escape(name)]
    segments.append("RDF|4|LOINC_NUM^ST^20~LONG_COMMON_NAME^ST^255~SYSTEM^ST^100~CLASSTYPE^ST^20")
    segments += ["RDT|" + "|".join(escape(c) for c in r) for r in rows]
    return segments


def reply(request, mode, rows, error):
    control = request.segment("MSH")[10]
    header = "MSH|^~\\&|TERMPEER|TEST|||%s||MFR^M03|R%s|P|2.3.1" % (time.strftime("%Y%m%d%H%M%S"), control)
    if error is not None or mode in ("ae-err", "ae"):
        text = error if error is not None else "Terminology server refused the question"
        if mode == "ae":
            return [header, "MSA|AE|%s||||207^%s" % (control, escape(text))]
        return [header, "MSA|AE|%s" % control, "ERR|^^^207&%s" % escape(text)]
    code = "CA" if mode == "ca" else "AA"
    segments = [header, "MSA|%s|%s" % (code, control)]
    if mode != "bare":
        segments += ["RDT|" + "|".join(escape(c) for c in r) for r in rows]
    return segments


class ValueSets:
    """The value-set store: rows of raw HL7 field texts, in file order."""

    def __init__(self, path, refuse):
        self.rows = []
        self.refuse = refuse
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("RDT|"):
                    self.rows.append(line.split("|")[1:])

    @staticmethod
    def column(row, i):
        return row[i] if i < len(row) else ""

    def names(self):
        seen = []
        for row in self.rows:
            pair = [self.column(row, 0), self.column(row, 5) or "default"]
            if pair not in seen:
                seen.append(pair)
        return seen

    def members(self, set_name, provider):
        provider = "" if provider.lower() == "default" else provider.lower()
        return [r for r in self.rows
                if self.column(r, 0).upper() == set_name.upper() and self.column(r, 5).lower() == provider]

    def update(self, request, raw):
        """Checks and applies one MFN; the reason it failed, or None."""
        msh, mfi, mfe = request.segment("MSH"), request.segment("MFI"), request.segment("MFE")
        fields = lambda seg: str(seg).split("|")
        f_msh, f_mfi, f_mfe = fields(msh), fields(mfi), fields(mfe)
        get = lambda f, i: f[i] if i < len(f) else ""
        rdt = [seg for seg in raw.split("\r") if seg.startswith("RDT|")]
        if get(f_msh, 8) != "MFN^M05":
            return "Not an MFN^M05"
        if len(rdt) != 1:
            return "One RDT expected"
        row = rdt[0].split("|")[1:]
        file_id = get(f_mfi, 1).split("^")[0]
        event = get(f_mfe, 1)
        if (file_id, event) not in (("VALUESET", "MUP"), ("VALUESET_DELETE", "MDL")):
            return "Unexpected file %s with event %s" % (file_id, event)
        if get(f_mfi, 3) != "UPD" or get(f_mfi, 6) != "AL":
            return "Unexpected MFI"
        if get(f_mfe, 2) != get(f_msh, 9):
            return "MFE-2 is not the control ID"
        member_id = self.column(row, 1)
        if get(f_mfe, 4).split("^") != [member_id, "", "L"] or not member_id.isdigit():
            return "MFE-4 is not the member ID"
        name = self.column(row, 0)
        if not name or name != name.upper():
            return "Set name not in upper case"
        if self.refuse is not None and self.column(row, 3) == self.refuse:
            return "Refused"
        stored = [r for r in self.rows if self.column(r, 1) == member_id]
        if event == "MDL":
            self.rows = [r for r in self.rows if self.column(r, 1) != member_id]
            return None
        revision = self.column(row, 2)
        if not revision.isdigit():
            return "Revision is no number"
        if stored:
            old = self.column(stored[0], 2)
            if old.isdigit() and int(revision) <= int(old):
                return "Stale revision"
            self.rows[self.rows.index(stored[0])] = row
        else:
            self.rows.append(row)
        return None

    def answer(self, request, raw):
        control = request.segment("MSH")[10]
        stamp = time.strftime("%Y%m%d%H%M%S")
        if _has(request, "MFI"):
            failure = self.update(request, raw)
            f_mfe = str(request.segment("MFE")).split("|") if _has(request, "MFE") else []
            event = f_mfe[1] if len(f_mfe) > 1 else ""
            key = f_mfe[4] if len(f_mfe) > 4 else ""
            status = "S" if failure is None else "U^" + escape(failure)
            return ["MSH|^~\\&|TERMPEER|TEST|||%s||MFK^M05|R%s|P|2.3.1" % (stamp, control),
                    "MSA|AA|%s" % control, "MFA|%s|%s||%s|%s" % (event, control, status, key)]
        q = Question(request)
        what = q.component(10, 0, 0)
        if what == "VALUESET_NAMES":
            rows = ["RDT|%s|%s" % (n, p) for n, p in self.names()]
        else:
            rows = ["RDT|" + "|".join(r) for r in self.members(q.component(11, 0, 0), q.component(8, 0, 0))]
        return ["MSH|^~\\&|TERMPEER|TEST|||%s||MFR^M05|R%s|P|2.3.1" % (stamp, control),
                "MSA|AA|%s" % control] + rows


def _is_value_set_request(request):
    if _has(request, "MFI"):
        return True
    if not _has(request, "QRD"):
        return False
    return Question(request).component(10, 0, 0) in ("VALUESET_NAMES", "VALUESET")


def _has(message, name):
    return any(str(segment[0]) == name for segment in message)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("snapshot")
    parser.add_argument("--reply", default="normal", choices=["normal", "bare", "ca", "ae-err", "ae"])
    parser.add_argument("--version")
    parser.add_argument("--split-tree", action="store_true")
    parser.add_argument("--icd10")
    parser.add_argument("--loinc")
    parser.add_argument("--valuesets")
    parser.add_argument("--refuse")
    args = parser.parse_args()
    db, version = load_store(args.snapshot)
    store = Store(db, args.version or version, args.split_tree)
    icd10 = ICD10(args.icd10) if args.icd10 else None
    loinc = Loinc(args.loinc) if args.loinc else None
    value_sets = ValueSets(args.valuesets, args.refuse) if args.valuesets else None

    async def serve(reader, writer):
        try:
            while not reader.at_eof():
                request = await reader.readmessage()
                rows, error = [], None
                if value_sets is not None and _is_value_set_request(request):
                    text = "\r".join(value_sets.answer(request, str(request))) + "\r"
                elif _has(request, "VTQ"):
                    name = ""
                    try:
                        name, rows = vtq_answer(request, loinc)
                    except LookupError as e:
                        error = str(e)
                    text = "\r".join(vtq_reply(request, args.reply, name, rows, error)) + "\r"
                else:
                    try:
                        question = Question(request)
                        if question.kind().startswith("ICD10_") and icd10 is not None:
                            rows = icd10.answer(question.kind(), question)
                        else:
                            rows = store.answer(question)
                    except LookupError as e:
                        error = str(e)
                    text = "\r".join(reply(request, args.reply, rows, error)) + "\r"
                writer.writeblock(text.encode("utf-8"))
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        finally:
            writer.close()

    # The test that started the peer holds its standard input open.
    threading.Thread(target=lambda: (sys.stdin.buffer.read(), os._exit(0)), daemon=True).start()
    server = await hl7.mllp.start_hl7_server(serve, "127.0.0.1", 0, encoding="utf-8")
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
