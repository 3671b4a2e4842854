# The peer of the result page: python3-hl7 (Debian's) parses a result file,
# its OBX give the rows (OBX-3 text, OBX-5, OBX-6, OBX-7, OBX-8), and Jinja2
# renders them as the result table of result_table_jinja.py.
#   /usr/bin/python3 result_page_jinja.py RESULT.hl7 [TIMES]
# Parses and renders TIMES times (default 1); prints the last page on stdout
# and the mean seconds of one parse and rendering on stderr ("inside S").
import os
import sys
import time

import hl7

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from result_table_jinja import page_template  # noqa: E402


def rows_of(text):
    rows = []
    for batch in hl7.parse_file(text):
        for message in batch:
            for obx in message.segments("OBX"):
                name = obx.extract_field(1, 3, 1, 2) if len(obx) > 3 else ""
                rows.append([name] + [message.unescape(str(obx[f])) if len(obx) > f else "" for f in (5, 6, 7, 8)])
    return rows


def main():
    text = open(sys.argv[1], encoding="latin-1", newline="").read()
    times = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    template = page_template()
    out = ""
    t = time.perf_counter()
    for _ in range(times):
        out = template.render(title="Results", rows=rows_of(text))
    t = time.perf_counter() - t
    sys.stdout.write(out)
    sys.stderr.write("inside %r\n" % (t / times))


main()
