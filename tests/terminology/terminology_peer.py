#!/usr/bin/env python3
"""A terminology server for the tests: answers MFQ^M03 questions over MLLP
from a SNOMED CT store loaded from an RF2 snapshot folder.

    terminology_peer.py SNAPSHOT_FOLDER [--reply normal|bare|ca|ae-err|ae]
                        [--version TEXT|none] [--split-tree]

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
and per refinement: "name(id)", "term(id)" and an empty column.
"""

import argparse
import asyncio
import glob
import os
import re
import sqlite3
import sys
import threading
import time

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


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("snapshot")
    parser.add_argument("--reply", default="normal", choices=["normal", "bare", "ca", "ae-err", "ae"])
    parser.add_argument("--version")
    parser.add_argument("--split-tree", action="store_true")
    args = parser.parse_args()
    db, version = load_store(args.snapshot)
    store = Store(db, args.version or version, args.split_tree)

    async def serve(reader, writer):
        try:
            while not reader.at_eof():
                request = await reader.readmessage()
                rows, error = [], None
                try:
                    rows = store.answer(Question(request))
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
