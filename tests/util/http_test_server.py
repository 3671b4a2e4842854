#!/usr/bin/env python3
"""The tests' HTTP peer: answers on 127.0.0.1 from a table of routes.

Usage: http_test_server.py ROUTES.json

The routes file maps a request target (path and query, as sent) to an
answer: {"status": 200, "body": "...", "location": "...", "delay": seconds}.
"{port}" in a location stands for the server's own port. The file is read
again at each request, so a test can change it; a target it lacks answers
404. The server prints its port on the first line of its output and ends
when its standard input closes (or it is killed).
"""
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MAX_DELAY = 60.0


class Handler(BaseHTTPRequestHandler):
    routes_file = ""

    def do_GET(self):
        with open(self.routes_file, encoding="utf-8") as f:
            routes = json.load(f)
        answer = routes.get(self.path)
        if answer is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        time.sleep(min(float(answer.get("delay", 0)), MAX_DELAY))
        body = answer.get("body", "").encode("utf-8")
        self.send_response(int(answer.get("status", 200)))
        if "location" in answer:
            port = self.server.server_address[1]
            self.send_header("Location", answer["location"].replace("{port}", str(port)))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def main():
    Handler.routes_file = sys.argv[1]
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # until the test closes it
    server.shutdown()


if __name__ == "__main__":
    main()
