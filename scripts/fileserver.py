#!/usr/bin/python3
"""Stand-in for the centre's file server (its web side), standard library only.

Serves, from one storage folder:
  POST hostUploadWork.php       multipart: attach (file), newNameFile, ...
                                -> <storage>/untestedwork/<newNameFile>
  POST hostUploadCheckWork.php  multipart: attach (file), newNameFile
                                -> <storage>/testedwork/<newNameFile>
  POST deleteCheckWork.php      multipart: nameDeleteFile
                                -> removes <storage>/testedwork/<name>
  GET  untestedwork/<name>      the stored file
A name with a path separator, "..", a NUL or nothing in it is refused (400).

Every request is appended to --log as one JSON line: method, path, headers,
and for multipart bodies each part's name, filename, content type, size,
sha256 and (text parts) value.  Faults for tests: --status N answers every
request with that status, --redirect answers each first request with a 307 to
the same address (marked so the second one is served), --redirect-to BASE
sends it to BASE + the same path instead (another scheme, host or port),
--slow S waits S seconds before answering requests whose path contains
--slow-match (all when empty), --hold FILE holds those requests until FILE
exists (for two minutes at most), --login-page S answers a GET whose path
contains S with a sign-in page in HTML and status 200, as a web server in
front of the files may do, --close-after N closes each connection after its
Nth reply without announcing it (as a server's keep-alive limit or idle
time-out does to a client that meant to reuse it).  A GET's log line names the
client's port, so that a test sees which requests shared a connection.  --tls serves https with a self-signed certificate made in --certdir.

Prints "port <n>" and "ready"; --port 0 picks a free port.  SIGTERM stops it.
"""

import argparse
import hashlib
import json
import os
import signal
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from selfsigned import ensure_certificate

SCRIPTS = {
    "/hostUploadWork.php": ("untestedwork", "newNameFile"),
    "/hostUploadCheckWork.php": ("testedwork", "newNameFile"),
}
DELETE_SCRIPT = "/deleteCheckWork.php"
REDIRECT_MARK = "_moved=1"
LOGIN_PAGE = ("<!DOCTYPE html><html><head><title>Вход</title></head><body>"
              "<form method=\"post\" action=\"/login\"><input name=\"login\">"
              "<input name=\"password\" type=\"password\"></form></body></html>").encode("utf-8")

log_lock = threading.Lock()

def safe_name(name):
    return (bool(name) and "/" not in name and "\\" not in name and ".." not in name
            and "\0" not in name and name not in (".",))


def parse_multipart(body, content_type):
    """Parts of a multipart/form-data body, in order: dicts with name,
    filename (None for text fields), content_type (None when absent), data."""
    boundary = None
    for piece in content_type.split(";")[1:]:
        key, _, value = piece.strip().partition("=")
        if key.lower() == "boundary":
            boundary = value.strip('"')
    if not boundary:
        raise ValueError("no boundary")
    delim = b"--" + boundary.encode("latin-1")
    parts = []
    chunks = body.split(delim)
    for chunk in chunks[1:]:
        if chunk.startswith(b"--"):
            break
        if chunk.startswith(b"\r\n"):
            chunk = chunk[2:]
        head, sep, data = chunk.partition(b"\r\n\r\n")
        if not sep:
            raise ValueError("part without headers")
        if data.endswith(b"\r\n"):
            data = data[:-2]
        part = {"name": None, "filename": None, "content_type": None, "data": data}
        for line in head.split(b"\r\n"):
            hname, _, hvalue = line.decode("utf-8").partition(":")
            hname, hvalue = hname.strip().lower(), hvalue.strip()
            if hname == "content-disposition":
                for item in split_params(hvalue)[1:]:
                    k, _, v = item.partition("=")
                    k, v = k.strip().lower(), v.strip()
                    if v.startswith('"') and v.endswith('"'):
                        v = v[1:-1].replace('\\"', '"').replace("\\\\", "\\")
                    if k == "name":
                        part["name"] = v
                    elif k == "filename":
                        part["filename"] = v
            elif hname == "content-type":
                part["content_type"] = hvalue
        parts.append(part)
    return parts


def split_params(value):
    """Splits a header value at semicolons outside quotes."""
    out, cur, quoted, escaped = [], "", False, False
    for ch in value:
        if escaped:
            cur += ch
            escaped = False
        elif ch == "\\" and quoted:
            cur += ch
            escaped = True
        elif ch == '"':
            cur += ch
            quoted = not quoted
        elif ch == ";" and not quoted:
            out.append(cur)
            cur = ""
        else:
            cur += ch
    out.append(cur)
    return out


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VelmoraFileServer/1.0"

    def log_message(self, fmt, *args):
        pass

    def record(self, entry):
        if not self.server.opts.log:
            return
        with log_lock:
            with open(self.server.opts.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def reply(self, status, text=b"", ctype="text/html; charset=utf-8", extra=None):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(text)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        data = bytearray()
        while len(data) < length:
            chunk = self.rfile.read(min(1 << 20, length - len(data)))
            if not chunk:
                break
            data += chunk
        return bytes(data)

    def faults(self, raw_path):
        """Answers with the configured fault; True when the request is done."""
        opts = self.server.opts
        matched = not opts.slow_match or opts.slow_match in urllib.parse.unquote(raw_path)
        if opts.slow > 0 and matched:
            time.sleep(opts.slow)
        if opts.hold and matched:
            deadline = time.monotonic() + 120
            while not os.path.exists(opts.hold) and time.monotonic() < deadline:
                time.sleep(0.02)
        if opts.status:
            self.reply(opts.status, b"<html><body>fault</body></html>")
            return True
        if (opts.redirect or opts.redirect_to) and REDIRECT_MARK not in raw_path:
            target = raw_path + ("&" if "?" in raw_path else "?") + REDIRECT_MARK
            if opts.redirect_to:
                target = opts.redirect_to.rstrip("/") + target
            self.reply(307, b"", extra={"Location": target})
            return True
        if (opts.login_page and self.command in ("GET", "HEAD")
                and opts.login_page in urllib.parse.unquote(raw_path)):
            self.reply(200, LOGIN_PAGE)
            return True
        return False

    def handle_one_request(self):
        super().handle_one_request()
        self.replies = getattr(self, "replies", 0) + 1
        if self.server.opts.close_after and self.replies >= self.server.opts.close_after:
            self.close_connection = True

    def do_POST(self):
        raw = self.path
        path = urllib.parse.urlsplit(raw).path
        body = self.read_body()
        entry = {"method": "POST", "path": path, "raw_path": raw,
                 "headers": {k: v for k, v in self.headers.items()}, "parts": []}
        ctype = self.headers.get("Content-Type", "")
        parts = []
        if ctype.lower().startswith("multipart/form-data"):
            try:
                parts = parse_multipart(body, ctype)
            except (ValueError, UnicodeDecodeError) as e:
                entry["error"] = str(e)
        for p in parts:
            item = {"name": p["name"], "filename": p["filename"], "content_type": p["content_type"],
                    "size": len(p["data"]), "sha256": hashlib.sha256(p["data"]).hexdigest()}
            if p["filename"] is None:
                item["value"] = p["data"].decode("utf-8", "replace")
            entry["parts"].append(item)
        self.record(entry)
        if self.faults(raw):
            return
        fields = {p["name"]: p for p in parts}
        storage = self.server.opts.storage
        if path in SCRIPTS:
            folder, key = SCRIPTS[path]
            attach = fields.get("attach")
            name = fields.get(key, {}).get("data", b"").decode("utf-8", "replace")
            if attach is None or attach["filename"] is None or not safe_name(name):
                self.reply(400, b"bad request")
                return
            os.makedirs(os.path.join(storage, folder), exist_ok=True)
            target = os.path.join(storage, folder, name)
            tmp = target + ".upload"
            with open(tmp, "wb") as f:
                f.write(attach["data"])
            os.replace(tmp, target)
            self.reply(200, "Файл {} загружен".format(name).encode("utf-8"))
        elif path == DELETE_SCRIPT:
            name = fields.get("nameDeleteFile", {}).get("data", b"").decode("utf-8", "replace")
            if not safe_name(name):
                self.reply(400, b"bad request")
                return
            target = os.path.join(storage, "testedwork", name)
            if os.path.isfile(target):
                os.remove(target)
            self.reply(200, "Файл {} удален".format(name).encode("utf-8"))
        else:
            self.reply(404, b"not found")

    def do_GET(self):
        raw = self.path
        path = urllib.parse.unquote(urllib.parse.urlsplit(raw).path)
        self.record({"method": self.command, "path": path, "raw_path": raw,
                     "headers": {k: v for k, v in self.headers.items()},
                     "client_port": self.client_address[1]})
        if self.faults(raw):
            return
        prefix = "/untestedwork/"
        name = path[len(prefix):] if path.startswith(prefix) else ""
        target = os.path.join(self.server.opts.storage, "untestedwork", name)
        if not safe_name(name) or not os.path.isfile(target):
            self.reply(404, b"not found")
            return
        size = os.path.getsize(target)
        self.send_response(200)
        self.send_header("Content-Type", "application/pdf")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        if self.command == "HEAD":
            return
        with open(target, "rb") as f:
            while True:
                chunk = f.read(1 << 20)
                if not chunk:
                    break
                self.wfile.write(chunk)

    do_HEAD = do_GET


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--storage", required=True)
    ap.add_argument("--log", default="")
    ap.add_argument("--pidfile", default="")
    ap.add_argument("--tls", action="store_true")
    ap.add_argument("--certdir", default="")
    ap.add_argument("--status", type=int, default=0)
    ap.add_argument("--redirect", action="store_true")
    ap.add_argument("--redirect-to", default="")
    ap.add_argument("--login-page", default="")
    ap.add_argument("--slow", type=float, default=0)
    ap.add_argument("--slow-match", default="")
    ap.add_argument("--hold", default="")
    ap.add_argument("--close-after", type=int, default=0)
    opts = ap.parse_args()

    for folder in ("untestedwork", "testedwork"):
        os.makedirs(os.path.join(opts.storage, folder), exist_ok=True)
    server = Server(("127.0.0.1", opts.port), Handler)
    server.opts = opts
    if opts.tls:
        cert, key = ensure_certificate(opts.certdir or os.path.join(opts.storage, "..", "cert"))
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    if opts.pidfile:
        with open(opts.pidfile, "w") as f:
            f.write(str(os.getpid()))

    def stop(*_):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print("port", server.server_address[1], flush=True)
    print("ready", flush=True)
    server.serve_forever()
    server.server_close()
    if opts.pidfile:
        try:
            os.remove(opts.pidfile)
        except OSError:
            pass


if __name__ == "__main__":
    sys.exit(main())
