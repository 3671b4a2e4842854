#!/usr/bin/env python3
"""A private CUPS scheduler for the printing tests: cupsd on a free port of
127.0.0.1 with a temporary configuration and one file-backed queue,
"QvTest". Prints the port and the folder of the scheduler's logs on its
first line; stops cupsd and removes everything when standard input closes.
Exits 2 when cupsd cannot start here."""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

CUPSD = "/usr/sbin/cupsd"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def die_with_parent():
    # cupsd ends with this script, however the script ends.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    # The test ends the peer with SIGTERM: clean up as on end of input.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if not os.access(CUPSD, os.X_OK):
        sys.exit(2)
    top = tempfile.mkdtemp(prefix="qv-cups-")
    dirs = {name: os.path.join(top, name) for name in ("root", "spool", "cache", "state", "log", "out")}
    for d in dirs.values():
        os.makedirs(d)
    os.chmod(dirs["out"], 0o1777)
    port = free_port()
    with open(os.path.join(dirs["root"], "cupsd.conf"), "w") as f:
        f.write("Listen 127.0.0.1:%d\nLogLevel info\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" % port)
    with open(os.path.join(dirs["root"], "cups-files.conf"), "w") as f:
        f.write("FileDevice Yes\nServerRoot %s\nRequestRoot %s\nCacheDir %s\nStateDir %s\nTempDir %s\n"
                "AccessLog %s/access_log\nErrorLog %s/error_log\nPageLog %s/page_log\n"
                % (dirs["root"], dirs["spool"], dirs["cache"], dirs["state"], dirs["spool"],
                   dirs["log"], dirs["log"], dirs["log"]))
    with open(os.path.join(dirs["root"], "printers.conf"), "w") as f:
        f.write("<Printer QvTest>\nInfo Quorvane test queue\nDeviceURI file://%s/queue.prn\nState Idle\n"
                "Accepting Yes\nShared No\n</Printer>\n" % dirs["out"])
    cupsd = subprocess.Popen([CUPSD, "-f", "-c", os.path.join(dirs["root"], "cupsd.conf"),
                              "-s", os.path.join(dirs["root"], "cups-files.conf")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    try:
        for _ in range(100):
            if cupsd.poll() is not None:
                sys.exit(2)
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        else:
            sys.exit(2)
        print("%d %s" % (port, dirs["log"]), flush=True)
        sys.stdin.read()
    finally:
        cupsd.terminate()
        try:
            cupsd.wait(5)
        except subprocess.TimeoutExpired:
            cupsd.kill()
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    main()
