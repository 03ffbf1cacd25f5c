#!/usr/bin/python3
"""Writes test workbooks independently of the program; the description comes
as JSON on standard input.

    xlsx_make.py openpyxl OUT.xlsx  <<< {"sheets": [{"name": "...", "cells": {"A1": "text", "B2": 4.5}}]}
        an ordinary workbook written by openpyxl (texts as shared strings)
    xlsx_make.py zip OUT.xlsx       <<< {"part/name.xml": "content", ...}
        a zip archive holding exactly the given parts, for hand-made packages
        and archives that are not workbooks at all
"""
import json
import sys
import zipfile

import openpyxl


def write_openpyxl(path, spec):
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for sheet in spec["sheets"]:
        ws = wb.create_sheet(sheet["name"])
        for ref, value in sheet["cells"].items():
            ws[ref] = value
    wb.save(path)


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, content in parts.items():
            z.writestr(name, content.encode("utf-8"))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    spec = json.load(sys.stdin)
    if kind == "openpyxl":
        write_openpyxl(path, spec)
    elif kind == "zip":
        write_zip(path, spec)
    else:
        sys.exit("unknown kind: " + kind)


if __name__ == "__main__":
    main()
