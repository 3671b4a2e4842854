#!/usr/bin/env python3
"""A loopback SMTP server for the mail queue's tests.

Every message it accepts is read back with Python's email module and written
as a folder of plain files under OUT (subject, body, attachments, envelope),
named by arrival. Recipients whose local part begins with "refuse" are
answered 550, those beginning with "later" 450 the first time. When it is
listening it prints its port; it ends when its standard input closes.
"""
import argparse
import asyncio
import email
import email.policy
import os
import socket
import sys

from aiosmtpd.controller import Controller


class Handler:
    def __init__(self, out, delay):
        self.out = out
        self.delay = delay
        self.count = 0
        self.deferred = set()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        local = address.split("@")[0]
        if local.startswith("refuse"):
            return "550 5.1.1 Mailbox unavailable"
        if local.startswith("later") and address not in self.deferred:
            self.deferred.add(address)
            return "450 4.2.0 Try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.delay:
            await asyncio.sleep(self.delay)
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        self.count += 1
        folder = os.path.join(self.out, "%06d" % self.count)
        temporary = folder + ".part"
        os.makedirs(temporary)

        def write(name, data):
            with open(os.path.join(temporary, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

        write("subject", str(msg["subject"] or ""))
        write("subject-headers", str(len(msg.get_all("subject") or [])))
        write("headers", "\n".join(msg.keys()))
        write("message-id", str(msg["message-id"] or ""))
        write("from", envelope.mail_from)
        write("rcpt", "\n".join(envelope.rcpt_tos))
        write("body", msg.get_body(preferencelist=("plain",)).get_payload(decode=True))
        for i, part in enumerate(msg.iter_attachments()):
            write("attachment-%d-name" % i, part.get_filename() or "")
            write("attachment-%d" % i, part.get_payload(decode=True))
        os.rename(temporary, folder)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--delay", type=float, default=0.0)
    args = parser.parse_args()
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(args.out, args.delay), hostname="127.0.0.1", port=port)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()  # until the test closes it
    controller.stop()


if __name__ == "__main__":
    main()
