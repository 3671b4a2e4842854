#!/usr/bin/env python3
"""An image server's HTTP side for the tests, on 127.0.0.1 only.

Usage: image_rest_server.py FOLDER

Answers GET /rest/images/NAME?QUERY from files of FOLDER, ignoring the
query except for two resources: "imagefile?ID=N" is the file "N.jpg" and
"imagelist?ProcedureID=K" the file "imagelist_K.txt"; any other NAME is
"NAME.txt" with "/" written "_". A missing file answers 404. Every request
target is appended to FOLDER/requests.log. Prints its port on the first
line and ends when its standard input closes.
"""
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

folder = sys.argv[1]
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        with lock, open(os.path.join(folder, "requests.log"), "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        parts = urlsplit(self.path)
        name = parts.path[len("/rest/images/"):] if parts.path.startswith("/rest/images/") else None
        query = parse_qs(parts.query)
        if name == "imagefile":
            file = query.get("ID", [""])[0] + ".jpg"
        elif name == "imagelist":
            file = "imagelist_" + query.get("ProcedureID", [""])[0] + ".txt"
        elif name:
            file = name.replace("/", "_") + ".txt"
        else:
            file = None
        path = os.path.join(folder, os.path.basename(file)) if file else None
        if not path or not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
