"""python3-hl7's MLLP client against the listener on 127.0.0.1:PORT: N round
trips of the message in FILE, over one kept connection ("kept": start-up and
connecting left out) or on a new connection per message ("reconnect"); prints
the seconds the round trips took.
    python3 python_hl7_roundtrips.py PORT N FILE kept|reconnect
"""
import sys
import time

import hl7.client

port, n, mode = int(sys.argv[1]), int(sys.argv[2]), sys.argv[4]
with open(sys.argv[3], "rb") as f:
    message = f.read()

if mode == "kept":
    with hl7.client.MLLPClient("127.0.0.1", port) as client:
        client.send_message(message)
        start = time.perf_counter()
        for _ in range(n):
            client.send_message(message)
        seconds = time.perf_counter() - start
else:
    start = time.perf_counter()
    for _ in range(n):
        with hl7.client.MLLPClient("127.0.0.1", port) as client:
            client.send_message(message)
    seconds = time.perf_counter() - start
print(seconds)
