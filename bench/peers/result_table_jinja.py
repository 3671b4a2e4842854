# The result table of bench/peers/result_table.h as a Jinja2 template, with
# the same escaping of every value (blanks as &nbsp;, the five HTML
# characters, line feeds as <br>).
#   /usr/bin/python3 result_table_jinja.py ROWS.tsv TIMES
# Prints the last rendering on stdout and the seconds of the TIMES
# renderings alone on stderr ("inside S").
import sys
import time

import jinja2

ESCAPES = str.maketrans({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", " ": "&nbsp;", "\n": "<br>", "\r": None})


def text_to_html(s):
    return s.translate(ESCAPES)


def nbsp_if_blank(s):
    return s if s.strip() else "&nbsp;"


PAGE = (
    "<html><head><title>{{ title|h }}</title></head><body>\r\n"
    '<table class="results">\r\n'
    '<tr class="Header"><th>Test</th><th>Result</th><th>Units</th><th>Range</th><th>Flag</th></tr>'
    "{% for r in rows %}"
    '<tr class="{{ loop.cycle("odd", "even") }}"><td class="dataitems">{{ r[0]|h }}</td><td>{{ r[1]|h }}</td>'
    "<td>{{ r[2]|h }}</td><td>{{ r[3]|h }}</td><td>{{ r[4]|h|nbsp }}</td></tr>\r\n"
    "{% endfor %}"
    "</table></body></html>"
)


def page_template():
    env = jinja2.Environment(autoescape=False, keep_trailing_newline=True, newline_sequence="\r\n")
    env.filters["h"] = text_to_html
    env.filters["nbsp"] = nbsp_if_blank
    return env.from_string(PAGE)


def main():
    rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8", newline="")]
    times = int(sys.argv[2])
    template = page_template()
    out = ""
    t = time.perf_counter()
    for _ in range(times):
        out = template.render(title="Results for Jane Citizen", rows=rows)
    t = time.perf_counter() - t
    sys.stdout.write(out)
    sys.stderr.write("inside %r\n" % t)


if __name__ == "__main__":
    main()
