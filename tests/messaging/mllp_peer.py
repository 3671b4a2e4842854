#!/usr/bin/python3
"""MLLP peer of the messaging tests (python3-hl7 under /usr/bin/python3).

mllp_peer.py DIR: listens on 127.0.0.1 (port chosen by the system, written to
DIR/port), records each connection (DIR/connections, one line each) and each
message (DIR/msg-N). How it answers is read from DIR/mode for each message:
"AA" or "AE" (an acknowledgement of that code), "silent" (no answer),
"close" (closes the connection), "AA-close" (acknowledges, then closes),
"AA-stray" (acknowledges, then sends a frame nothing asked for); no file
means "AA".
"""
import asyncio
import os
import sys

import hl7
import hl7.mllp

DIR = sys.argv[1]
count = 0


def mode():
    try:
        with open(os.path.join(DIR, "mode")) as f:
            return f.read().strip() or "AA"
    except OSError:
        return "AA"


def write(name, text):
    tmp = os.path.join(DIR, name + ".tmp")
    with open(tmp, "w", newline="") as f:
        f.write(text)
    os.rename(tmp, os.path.join(DIR, name))


async def serve(reader, writer):
    global count
    with open(os.path.join(DIR, "connections"), "a") as f:
        f.write("connection\n")
    try:
        while not writer.is_closing():
            message = await reader.readmessage()
            count += 1
            write("msg-%04d" % count, str(message))
            m = mode()
            if m == "silent":
                continue
            if m == "close":
                writer.close()
                break
            code, _, after = m.partition("-")
            writer.writemessage(message.create_ack(ack_code=code))
            await writer.drain()
            if after == "close":
                writer.close()
                break
            if after == "stray":
                await asyncio.sleep(0.05)
                writer.write(b"\x0bMSH|^~\\&|HUB|HOSP|QV|LAB|||ACK|STRAY|P|2.3.1\rMSA|AA|STRAY\r\x1c\r")
                await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError, hl7.mllp.InvalidBlockError):
        pass
    finally:
        writer.close()


async def main():
    server = await hl7.mllp.start_hl7_server(serve, host="127.0.0.1", port=0)
    write("port", str(server.sockets[0].getsockname()[1]))
    async with server:
        await server.serve_forever()


asyncio.run(main())
