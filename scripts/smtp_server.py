#!/usr/bin/python3
"""Local SMTP server for the demo stack and the mail tests.

Listens on 127.0.0.1, offers STARTTLS with a self-signed certificate (made on
first start as cert.pem and key.pem in --certdir; clients trust cert.pem as
their CA file), requires AUTH LOGIN over TLS with the one account given on the
command line, and keeps every letter it accepts as an .eml file:
one copy per recipient in <maildir>/<recipient>/, headed by Delivered-To,
Return-Path and a Received line that names the protocol (ESMTPSA = TLS and
authentication), the mechanism and the TLS version, as real mail servers do.

On start it writes its pid, prints "port <n>" (useful with --port 0) and then
"ready" once it accepts connections.  SIGTERM or SIGINT stops it cleanly.
"""

import argparse
import asyncio
import email.utils
import itertools
import logging
import os
import re
import signal
import ssl
import sys
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

from selfsigned import ensure_certificate

def mailbox_folder(address):
    """A file-system-safe folder name for a recipient address."""
    name = re.sub(r"[^A-Za-z0-9@._+-]", "_", address.strip("<>").lower())
    return name.lstrip(".") or "_"


class MailKeeper:
    """Accepts every letter of an authenticated session and stores it."""

    def __init__(self, maildir):
        self.maildir = maildir
        self.counter = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or b""
        if isinstance(content, str):
            content = content.encode("utf-8")
        tls = "none"
        if session.ssl:
            cipher = session.ssl.get("cipher")
            if cipher:
                tls = cipher[1]
        protocol = "ESMTP" + ("S" if session.ssl else "") + ("A" if session.authenticated else "")
        mechanism = getattr(session, "velmora_mechanism", None) or "none"
        stamp = time.strftime("%Y%m%d-%H%M%S")
        serial = next(self.counter)
        for rcpt in envelope.rcpt_tos:
            head = (
                "Delivered-To: {rcpt}\r\n"
                "Return-Path: <{sender}>\r\n"
                "Received: from {helo} ({peer}) by localhost (velmora smtp_server)\r\n"
                " with {protocol} (AUTH {mechanism}, TLS {tls}) for <{rcpt}>; {date}\r\n"
            ).format(rcpt=rcpt, sender=envelope.mail_from or "", helo=session.host_name or "unknown",
                     peer=session.peer[0] if session.peer else "unknown", protocol=protocol,
                     mechanism=mechanism, tls=tls, date=email.utils.formatdate(localtime=True))
            folder = os.path.join(self.maildir, mailbox_folder(rcpt))
            os.makedirs(folder, exist_ok=True)
            name = "{}-{}-{:04d}.eml".format(stamp, os.getpid(), serial)
            tmp = os.path.join(folder, "." + name + ".tmp")
            with open(tmp, "wb") as f:
                f.write(head.encode("utf-8") + content)
            # Readers see a letter only once it is complete.
            os.replace(tmp, os.path.join(folder, name))
        return "250 OK"


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode("utf-8")
              and auth_data.password == password.encode("utf-8"))
        if ok:
            session.velmora_mechanism = mechanism
        return AuthResult(success=ok, handled=False)
    return authenticate


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True, help="0 picks a free port")
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--user", required=True)
    # The password never travels on the command line, where every user of
    # the machine can read it: from a file readable by its owner, or from
    # the environment.
    secret = parser.add_mutually_exclusive_group(required=True)
    secret.add_argument("--password-file", help="file holding the account's password")
    secret.add_argument("--password-env", help="environment variable holding the account's password")
    parser.add_argument("--certdir", required=True)
    parser.add_argument("--pidfile", help="default: <maildir>/smtp_server.pid")
    parser.add_argument("--no-starttls", action="store_true",
                        help="offer no STARTTLS (clients must refuse such a server)")
    args = parser.parse_args()
    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            password = f.read().strip()
    else:
        password = os.environ.get(args.password_env)
        if password is None:
            parser.error("{} is not set".format(args.password_env))
    # aiosmtpd warns about its own use of a deprecated attribute on every login.
    logging.getLogger("mail.log").setLevel(logging.ERROR)

    os.makedirs(args.maildir, exist_ok=True)
    tls_context = None
    if not args.no_starttls:
        cert, key = ensure_certificate(args.certdir)
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.minimum_version = ssl.TLSVersion.TLSv1_2
        tls_context.load_cert_chain(cert, key)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = MailKeeper(args.maildir)
    authenticator = make_authenticator(args.user, password)

    def factory():
        return SMTP(handler, hostname="localhost", loop=loop,
                    tls_context=tls_context, require_starttls=tls_context is not None,
                    auth_required=True, auth_require_tls=tls_context is not None,
                    auth_exclude_mechanism=["PLAIN"], authenticator=authenticator)

    server = loop.run_until_complete(loop.create_server(factory, host=args.host, port=args.port))
    port = server.sockets[0].getsockname()[1]

    pidfile = args.pidfile or os.path.join(args.maildir, "smtp_server.pid")
    with open(pidfile, "w") as f:
        f.write("{}\n".format(os.getpid()))

    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)

    print("port {}".format(port), flush=True)
    print("ready", flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()
        loop.run_until_complete(server.wait_closed())
        loop.close()
        try:
            os.remove(pidfile)
        except FileNotFoundError:
            pass


if __name__ == "__main__":
    sys.exit(main())
