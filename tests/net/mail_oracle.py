#!/usr/bin/python3
"""Reads a stored letter (.eml) with Python's own mail parser and prints what
a reader would see, as JSON: an independent check of what the client wrote."""

import email
import email.policy
import email.utils
import html.parser
import json
import sys


class TextOnly(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []

    def handle_data(self, data):
        self.parts.append(data)


def main(path):
    with open(path, "rb") as f:
        msg = email.message_from_bytes(f.read(), policy=email.policy.default)
    sender = msg["From"].addresses[0]
    body = msg.get_content()
    text = TextOnly()
    text.feed(body)
    text.close()
    raw = {name.lower(): " ".join(value.split()) for name, value in msg.raw_items()}
    out = {
        "subject": str(msg["Subject"]),
        "from_name": sender.display_name,
        "from_address": sender.addr_spec,
        "to": [a.addr_spec for a in msg["To"].addresses],
        "content_type_header": raw.get("content-type"),
        "transfer_encoding": raw.get("content-transfer-encoding"),
        "content_type": msg.get_content_type(),
        "charset": msg.get_content_charset(),
        "body": body,
        "text": "".join(text.parts),
        "delivered_to": str(msg["Delivered-To"]),
        "received": " ".join(str(msg["Received"]).split()),
        "date_parsed": email.utils.parsedate_to_datetime(str(msg["Date"])) is not None,
        "defects": [type(d).__name__ for d in msg.defects],
    }
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
