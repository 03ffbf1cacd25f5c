#!/usr/bin/python3
"""Dumps what Python's own HTML parser sees in a page written in windows-1251,
for tests to compare with what the program meant to write.

    html_dump.py PAGE.html

Output: {"crlf": every line ends with CR LF, "lines": [...] (decoded, without
line ends), "doctype": ..., "charset": ..., "title": ..., "rows": [[cell, ...], ...]}
where a cell is {"tag": "th"|"td", "attrs": {...}, "text": unescaped text,
"font": {...} of a font element inside it, if any}.
"""
import json
import sys
from html.parser import HTMLParser


class Table(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.row, self.cell = [], None, None
        self.doctype, self.charset, self.title, self.in_title = None, None, "", False

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and "content" in attrs:
            self.charset = attrs["content"].split("charset=")[-1]
        elif tag == "title":
            self.in_title = True
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = {"tag": tag, "attrs": attrs, "text": ""}
        elif tag == "font" and self.cell is not None:
            self.cell["font"] = attrs
        elif self.cell is not None:
            raise SystemExit("markup inside a cell: <%s>" % tag)

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
        elif tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.cell is not None:
            self.cell["text"] += data


def main():
    raw = open(sys.argv[1], "rb").read()
    text = raw.decode("cp1251")
    parts = raw.split(b"\r\n")
    crlf = raw.endswith(b"\r\n") and all(b"\n" not in p and b"\r" not in p for p in parts)
    parser = Table()
    parser.feed(text)
    parser.close()
    json.dump({"crlf": crlf, "lines": text.split("\r\n")[:-1], "doctype": parser.doctype,
               "charset": parser.charset, "title": parser.title, "rows": parser.rows},
              sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
