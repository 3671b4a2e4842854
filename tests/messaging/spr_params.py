#!/usr/bin/python3
"""Reads a request the HTTP peer recorded with python3-hl7 and writes what
its SPR carries, one line each: "TAG", "PROC" (the procedure's components
joined by "^") and one "PARAM" line per SPR-4 repetition, fields separated
by TAB, every text unescaped.

spr_params.py REQUEST OUT
"""
import sys

import hl7

with open(sys.argv[1], "rb") as f:
    record = f.read()
body = record.split(b"\n\n", 1)[1].decode("utf-8")
message = hl7.parse(body.replace("\r\n", "\r"))
spr = message.segment("SPR")
lines = ["TAG\t" + message.unescape(str(spr[1]))]
proc = spr[3]
lines.append("PROC\t" + str(proc))
if len(spr) > 4 and str(spr[4]):
    for rep in spr[4]:
        name = message.unescape(str(rep[0])) if len(rep) > 0 else ""
        value = message.unescape(str(rep[1])) if len(rep) > 1 else ""
        lines.append("PARAM\t" + name + "\t" + value)
with open(sys.argv[2] + ".tmp", "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
import os

os.rename(sys.argv[2] + ".tmp", sys.argv[2])
