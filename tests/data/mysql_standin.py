#!/usr/bin/python3
"""Two MySQL-protocol peers on 127.0.0.1 for the database link's tests.

--mode ask-auth=PLUGIN (mysql_clear_password, dialog, caching_sha2_password):
  a server that greets like MariaDB and then asks the client to authenticate
  with PLUGIN, the way a rogue server or someone on an unencrypted path would
  ask for the password in clear text, or for one it can decrypt.  --in-greeting names PLUGIN in the greeting itself
  instead of switching to it.  Every byte a client sends is appended to --log.

--mode refuse-autocommit --upstream PORT: a pass-through to the real server at
  127.0.0.1:PORT that answers the client's "SET autocommit=1" with an error
  packet of its own instead of passing it on, while the link stays open: the
  server then keeps the session's autocommit off.

Prints "port N" and "ready" once listening.
"""
import argparse
import socket
import struct
import sys
import threading


def packet(seq, payload):
    return struct.pack("<I", len(payload))[:3] + bytes([seq & 0xFF]) + payload


def read_packet(conn, log=None):
    head = b""
    while len(head) < 4:
        chunk = conn.recv(4 - len(head))
        if not chunk:
            return None, None
        head += chunk
    length = head[0] | (head[1] << 8) | (head[2] << 16)
    body = b""
    while len(body) < length:
        chunk = conn.recv(length - len(body))
        if not chunk:
            return None, None
        body += chunk
    if log is not None:
        log.write(head + body)
        log.flush()
    return head[3], body


def err_packet(seq, code, text):
    return packet(seq, b"\xff" + struct.pack("<H", code) + b"#HY000" + text.encode())


CAPS = (0x1 | 0x4 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x80000 | 0x200000)


def greeting(plugin):
    scramble = b"abcdefghijklmnopqrst"
    body = b"\x0a" + b"5.5.5-10.11.0-MariaDB\x00" + struct.pack("<I", 7)
    body += scramble[:8] + b"\x00"
    body += struct.pack("<H", CAPS & 0xFFFF) + b"\x21" + struct.pack("<H", 2)
    body += struct.pack("<H", CAPS >> 16) + bytes([21]) + b"\x00" * 10
    body += scramble[8:] + b"\x00" + plugin.encode() + b"\x00"
    return packet(0, body)


def ask_clear_text(conn, opts):
    with open(opts.log, "ab") as log:
        plugin = opts.mode.split("=", 1)[1]
        conn.sendall(greeting(plugin if opts.in_greeting else "mysql_native_password"))
        seq, _ = read_packet(conn, log)
        if seq is None:
            return
        if not opts.in_greeting:
            data = {"dialog": b"\x04Password: ", "caching_sha2_password": b"abcdefghijklmnopqrst\x00"}.get(plugin, b"")
            conn.sendall(packet(seq + 1, b"\xfe" + plugin.encode() + b"\x00" + data))
            seq, _ = read_packet(conn, log)
            if seq is None:
                return
        conn.sendall(err_packet(seq + 1, 1045, "Access denied"))


def shut(*sockets):
    for s in sockets:
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def pump(src, dst):
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
    except OSError:
        pass
    shut(src, dst)


def refuse_autocommit(conn, opts):
    up = socket.create_connection(("127.0.0.1", opts.upstream))
    threading.Thread(target=pump, args=(up, conn), daemon=True).start()
    try:
        while True:
            seq, body = read_packet(conn)
            if seq is None:
                break
            if body.strip().lower() == b"\x03set autocommit=1":
                conn.sendall(err_packet(seq + 1, 1231, "Variable 'autocommit' can't be set now"))
                continue
            up.sendall(packet(seq, body))
    except OSError:
        pass
    shut(up, conn)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--mode", required=True)
    ap.add_argument("--in-greeting", action="store_true")
    ap.add_argument("--log", default="/dev/null")
    ap.add_argument("--upstream", type=int, default=0)
    opts = ap.parse_args()
    handler = refuse_autocommit if opts.mode == "refuse-autocommit" else ask_clear_text
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", opts.port))
    srv.listen(16)
    print("port %d" % srv.getsockname()[1], flush=True)
    print("ready", flush=True)

    def serve(conn):
        try:
            handler(conn, opts)
        except OSError:
            pass
        finally:
            conn.close()

    while True:
        conn, _ = srv.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
