#!/usr/bin/env python3
"""A messaging server announcing itself to the network scan, on 127.0.0.1 only.

discovery_peer.py PORT SERVER

Answers each find-service request for "Quorvane" on UDP 127.0.0.1:PORT with
its identification and options, twice (a server heard twice is listed
once). Prints its port on the first line (0 when the port is taken) and
ends when its standard input closes.
"""
import socket
import sys
import threading

port, server = int(sys.argv[1]), sys.argv[2]
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    sock.bind(("127.0.0.1", port))
except OSError:
    print(0, flush=True)
    sys.exit(0)
print(port, flush=True)


def serve():
    while True:
        data, sender = sock.recvfrom(65536)
        lines = data.decode("utf-8", "replace").split("\n")
        if len(lines) < 2 or lines[0] != "QVDISCOVER 1" or lines[1] != "FindService Quorvane":
            continue
        reply = "QVDISCOVERED 1\nServer=%s\nApplication=QvHub\nFacility=LAB\nURL=http://127.0.0.1/\n" % server
        for _ in range(2):
            sock.sendto(reply.encode(), sender)


threading.Thread(target=serve, daemon=True).start()
sys.stdin.read()
