"""The self-signed certificate of a local TLS test server (made once per folder)."""

import os
import subprocess
import tempfile


def ensure_certificate(certdir):
    """cert.pem and key.pem in certdir for 127.0.0.1 and localhost; made on
    first use, written under temporary names and renamed so that a second
    server starting at the same moment never reads half a file."""
    os.makedirs(certdir, exist_ok=True)
    cert = os.path.join(certdir, "cert.pem")
    key = os.path.join(certdir, "key.pem")
    if os.path.isfile(cert) and os.path.isfile(key):
        return cert, key
    tmp = tempfile.mkdtemp(dir=certdir)
    tmp_cert, tmp_key = os.path.join(tmp, "cert.pem"), os.path.join(tmp, "key.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
         "-days", "3650", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
         "-keyout", tmp_key, "-out", tmp_cert],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.chmod(tmp_key, 0o600)
    os.replace(tmp_key, key)
    os.replace(tmp_cert, cert)
    os.rmdir(tmp)
    return cert, key
