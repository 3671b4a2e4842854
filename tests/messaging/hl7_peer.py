#!/usr/bin/env python3
"""A messaging server for the tests, on 127.0.0.1 only.

hl7_peer.py DIR [--tls CERT KEY]

Writes its port to DIR/port, and each request it receives to DIR/req-NNNN
as: the request line, "CONN <client port>", the header lines, a blank line,
the body. Answers by the first line of DIR/rules whose first field occurs in
the path (or, written "body:TEXT", whose TEXT occurs in the body): match|status|content type|delay in ms|body (the body with Python
escapes such as \\r\\n); without a rule, ALIVE answers "OK" and anything else
echoes "REPLY:" and the body as application/hl7.
"""
import codecs
import http.server
import os
import socketserver
import ssl
import sys
import threading
import time

DIR = sys.argv[1]
lock = threading.Lock()
count = [0]


def rules():
    try:
        with open(os.path.join(DIR, "rules"), encoding="utf-8") as f:
            lines = [line.rstrip("\n") for line in f if line.strip()]
    except OSError:
        return []
    out = []
    for line in lines:
        parts = line.split("|", 4)
        if len(parts) == 5:
            out.append(parts)
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def date_time_string(self, timestamp=None):
        return "Sun, 06 Nov 1994 08:49:37 GMT"

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with lock:
            count[0] += 1
            name = os.path.join(DIR, "req-%04d" % count[0])
        record = "%s %s\nCONN %d\n%s" % (self.command, self.path, self.client_address[1], str(self.headers).rstrip("\n"))
        with open(name + ".tmp", "wb") as f:
            f.write(record.encode("latin-1") + b"\n\n" + body)
        os.rename(name + ".tmp", name)
        status, ctype, delay, reply = 200, "application/hl7", 0, None
        for match, s, c, d, b in rules():
            if (match[5:].encode("latin-1") in body) if match.startswith("body:") else (match in self.path):
                status, ctype, delay = int(s), c, int(d or 0)
                reply = codecs.decode(b, "unicode_escape").encode("latin-1")
                break
        if reply is None:
            reply = b"OK" if "METHOD=ALIVE" in self.path else b"REPLY:" + body
            ctype = "text/plain" if "METHOD=" in self.path else "application/hl7"
        if delay:
            time.sleep(delay / 1000.0)
        try:
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
        except OSError:
            pass

    do_POST = handle_any
    do_GET = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(DIR, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(DIR, "port.tmp"), os.path.join(DIR, "port"))
server.serve_forever()
