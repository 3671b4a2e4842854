#!/usr/bin/env python3
"""A messaging server announcing itself to the network scan, on 127.0.0.1 only.

discovery_peer.py PORT SERVER [IGNORE COUNTFILE]

Answers each find-service request for "Quorvane" on UDP 127.0.0.1:PORT with
its identification and options, twice (a server heard twice is listed
once). Port 0 takes a free port. With IGNORE it stays silent to the first
IGNORE requests, as if they were lost, and writes the number of requests
heard so far to COUNTFILE. Prints its port on the first line (0 when the
port is taken) and ends when its standard input closes.
"""
import os
import socket
import sys
import threading

port, server = int(sys.argv[1]), sys.argv[2]
ignore = int(sys.argv[3]) if len(sys.argv) > 4 else 0
count_file = sys.argv[4] if len(sys.argv) > 4 else None
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    sock.bind(("127.0.0.1", port))
except OSError:
    print(0, flush=True)
    sys.exit(0)
print(sock.getsockname()[1], flush=True)


def serve():
    heard = 0
    while True:
        data, sender = sock.recvfrom(65536)
        lines = data.decode("utf-8", "replace").split("\n")
        if len(lines) < 2 or lines[0] != "QVDISCOVER 1" or lines[1] != "FindService Quorvane":
            continue
        heard += 1
        if count_file:
            with open(count_file + ".tmp", "w") as out:
                out.write(str(heard))
            os.replace(count_file + ".tmp", count_file)
        if heard <= ignore:
            continue
        reply = "QVDISCOVERED 1\nServer=%s\nApplication=QvHub\nFacility=LAB\nURL=http://127.0.0.1/\n" % server
        for _ in range(2):
            sock.sendto(reply.encode(), sender)


threading.Thread(target=serve, daemon=True).start()
sys.stdin.read()
