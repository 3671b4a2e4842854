#!/usr/bin/python3
"""A throw-away OpenLDAP server on 127.0.0.1 for the directory tests.

Usage: slapd_peer.py DATA.ldif
Writes a temporary slapd.conf (suffix c=au, anonymous read), loads the LDIF
with slapadd, starts slapd in the foreground on a free loopback port, prints
the port, and stops slapd and removes everything when its input closes or it
is terminated.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SLAPD = "/usr/sbin/slapd"
SLAPADD = "/usr/sbin/slapadd"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def main():
    work = tempfile.mkdtemp(prefix="qv_slapd_")
    proc = None

    def stop(*_):
        if proc and proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(work, ignore_errors=True)
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    try:
        db = os.path.join(work, "db")
        os.mkdir(db)
        conf = os.path.join(work, "slapd.conf")
        with open(conf, "w") as f:
            f.write(
                "include /etc/ldap/schema/core.schema\n"
                "modulepath /usr/lib/ldap\n"
                "moduleload back_mdb\n"
                "pidfile %s/slapd.pid\n"
                "access to * by * read\n"
                "database mdb\n"
                "maxsize 10485760\n"
                "suffix \"c=au\"\n"
                "rootdn \"cn=admin,c=au\"\n"
                "directory %s\n" % (work, db))
        subprocess.run([SLAPADD, "-f", conf, "-l", sys.argv[1]], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = free_port()
        proc = subprocess.Popen([SLAPD, "-d", "0", "-f", conf, "-h", "ldap://127.0.0.1:%d/" % port],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", port), 0.1).close()
                break
            except OSError:
                if proc.poll() is not None:
                    raise RuntimeError("slapd ended")
                time.sleep(0.05)
        print(port, flush=True)
        sys.stdin.read()
    finally:
        stop()


main()
