#!/usr/bin/env python3
"""An image server's discovery side for the tests, on 127.0.0.1 only.

Usage: image_server_peer.py TAG LOGFILE ANSWER...

Prints its UDP port on the first line. Each datagram is checked as a knock
(32 upper-case hex digits of a nonce, a blank, MD5 of the nonce text and
TAG in upper-case hex): a good one is logged as "OK <knock>" and answered
with every ANSWER, in order, each as one datagram; anything else is logged
as "BAD <text>" and not answered. Ends when its standard input closes.
"""
import hashlib
import re
import socket
import sys
import threading

tag, log_file, answers = sys.argv[1], sys.argv[2], sys.argv[3:]
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.bind(("127.0.0.1", 0))
print(sock.getsockname()[1], flush=True)


def good(knock):
    m = re.fullmatch(r"([0-9A-F]{32}) ([0-9A-F]{32})", knock)
    return bool(m) and hashlib.md5((m.group(1) + tag).encode()).hexdigest().upper() == m.group(2)


def serve():
    while True:
        data, peer = sock.recvfrom(8192)
        text = data.decode("latin-1")
        with open(log_file, "a", encoding="latin-1") as f:
            f.write(("OK " if good(text) else "BAD ") + text + "\n")
        if good(text):
            for a in answers:
                sock.sendto(a.encode("latin-1"), peer)


threading.Thread(target=serve, daemon=True).start()
sys.stdin.read()
