#!/usr/bin/python3
"""FTP side of the file-server stand-in (pyftpdlib) over the storage folder.

One account (--user, and --password-file or --password-env: never the
password itself on the command line) whose start folder is --storage, read and
list rights only; passive data connections on loopback ports the system
picks.  --tls requires explicit FTP over TLS (AUTH TLS, protected data
channel) with a self-signed certificate made in --certdir.  --no-folders
leaves the storage without its work folders (a test's "missing folder").
Prints "port <n>" and "ready"; --port 0 picks a free port.  SIGTERM stops it.
"""

import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from selfsigned import ensure_certificate

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--storage", required=True)
    ap.add_argument("--user", required=True)
    secret = ap.add_mutually_exclusive_group(required=True)
    secret.add_argument("--password-file", help="file holding the account's password")
    secret.add_argument("--password-env", help="environment variable holding the account's password")
    ap.add_argument("--pidfile", default="")
    ap.add_argument("--tls", action="store_true")
    ap.add_argument("--certdir", default="")
    ap.add_argument("--no-folders", action="store_true")
    opts = ap.parse_args()
    if opts.password_file:
        with open(opts.password_file, encoding="utf-8") as f:
            password = f.read().strip()
    else:
        password = os.environ.get(opts.password_env)
        if password is None:
            ap.error("{} is not set".format(opts.password_env))

    logging.basicConfig(level=logging.WARNING)
    os.makedirs(opts.storage, exist_ok=True)
    if not opts.no_folders:
        for folder in ("untestedwork", "testedwork"):
            os.makedirs(os.path.join(opts.storage, folder), exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(opts.user, password, os.path.abspath(opts.storage), perm="elr")
    if opts.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class EarlyHandshakeDTP(TLS_DTPHandler):
            # Clients such as libcurl start the data channel's TLS handshake
            # before they send the transfer command; pyftpdlib would take
            # that early data for a hang-up and close the channel.
            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

        class Handler(TLS_FTPHandler):
            dtp_handler = EarlyHandshakeDTP

        cert, key = ensure_certificate(opts.certdir or os.path.join(opts.storage, "..", "cert"))
        handler = Handler
        handler.certfile = cert
        handler.keyfile = key
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    handler.masquerade_address = None
    handler.permit_foreign_addresses = False
    handler.use_encoding = "utf8"
    handler.banner = "Velmora file server stand-in"

    server = FTPServer(("127.0.0.1", opts.port), handler)
    server.max_cons = 64
    if opts.pidfile:
        with open(opts.pidfile, "w") as f:
            f.write(str(os.getpid()))

    def stop(*_):
        server.close_all()
        if opts.pidfile:
            try:
                os.remove(opts.pidfile)
            except OSError:
                pass
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("port", server.address[1], flush=True)
    print("ready", flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
