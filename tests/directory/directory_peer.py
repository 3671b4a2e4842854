#!/usr/bin/env python3
"""The directory server of the tests: answers HL7 requests framed with MLLP
from a table file.

    directory_peer.py TABLE_FILE

Listens on a free port of 127.0.0.1, prints the port on the first line of
standard output and ends when its standard input closes. Each line of the
table is a rule: a text the request must contain, a tab, and the reply, whose
segments are separated by the two characters backslash and r. "{ID}" in a
reply stands for the request's MSH-10. The first rule that matches answers;
a request that no rule matches gets an MSA AE. A reply that begins with the
segment "WAIT seconds" is sent that long after the request (a search still
running when the user acts). The table is read again for
each request, so a test may change it between requests. Every request is
also appended to TABLE_FILE.log, one a line with its segments separated by
backslash and r, for clients that do not go through the tests' transport.
"""

import socket
import sys
import threading
import time

LOG_LOCK = threading.Lock()


def answer(table_file, request):
    control_id = ""
    for segment in request.split("\r"):
        if segment.startswith("MSH"):
            fields = segment.split("|")
            control_id = fields[9] if len(fields) > 9 else ""
            break
    with open(table_file, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if "\t" not in line:
                continue
            needle, reply = line.split("\t", 1)
            if needle in request:
                return reply.replace("\\r", "\r").replace("{ID}", control_id)
    return "MSH|^~\\&|PEER|PEER|||20261228||ACK|1|P|2.3.1\rMSA|AE|" + control_id + "|||No rule for this request"


def serve(connection, table_file):
    # A client may send several messages over one connection.
    with connection:
        data = b""
        while True:
            while b"\x1c\r" not in data:
                chunk = connection.recv(65536)
                if not chunk:
                    return
                data += chunk
            frame, data = data.split(b"\x1c\r", 1)
            request = frame.lstrip(b"\x0b").decode("utf-8", "replace")
            with LOG_LOCK, open(table_file + ".log", "a", encoding="utf-8") as log:
                log.write(request.replace("\r", "\\r").replace("\n", " ") + "\n")
            reply = answer(table_file, request)
            if reply.startswith("WAIT "):
                wait, _, reply = reply.partition("\r")
                time.sleep(min(float(wait.split()[1]), 10.0))
            if not reply.endswith("\r"):
                reply += "\r"
            connection.sendall(b"\x0b" + reply.encode("utf-8") + b"\x1c\r")


def main():
    table_file = sys.argv[1]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)

    def accept():
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=serve, args=(connection, table_file), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
