#!/usr/bin/python3
"""Dumps what openpyxl sees in an .xlsx file as JSON, for tests to compare with
what the program meant to write.

    xlsx_dump.py BOOK.xlsx

Output: {"sheets": [...], "title": ..., "merges": [...], "widths": {"A": 6.0},
"heights": {"2": 40.0}, "selection": "A5", "active": "A5",
"cells": {"A1": {...}}} where each cell lists only what differs from an
untouched cell: v (value), t (n = number, s = text, b = boolean), bold, size,
color and fill (RRGGBB), h and vert (alignment), wrap, rot, border (the style
when all four edges agree, else "left/right/top/bottom" styles).
"""
import json
import sys

import openpyxl
from openpyxl.utils.escape import unescape


def rgb(color):
    if color is None or color.type != "rgb" or not isinstance(color.rgb, str):
        return None
    return color.rgb[-6:].upper()


def cell_info(cell):
    info = {}
    if cell.value is not None:
        value = cell.value
        if isinstance(value, bool):
            info["t"] = "b"
        elif isinstance(value, (int, float)):
            info["t"] = "n"
        else:
            # openpyxl keeps the _xHHHH_ escapes of control characters in
            # inline strings; Excel and LibreOffice decode them.
            value = unescape(str(value))
            info["t"] = "s"
        info["v"] = value
    font = cell.font
    if font is not None:
        if font.b:
            info["bold"] = True
        if font.sz is not None and float(font.sz) != 11.0:
            info["size"] = float(font.sz)
        if rgb(font.color):
            info["color"] = rgb(font.color)
    fill = cell.fill
    if fill is not None and fill.fill_type == "solid":
        info["fill"] = rgb(fill.fgColor)
    al = cell.alignment
    if al is not None:
        if al.horizontal:
            info["h"] = al.horizontal
        if al.vertical:
            info["vert"] = al.vertical
        if al.wrap_text:
            info["wrap"] = True
        if al.text_rotation:
            info["rot"] = int(al.text_rotation)
    b = cell.border
    if b is not None:
        sides = [b.left.style, b.right.style, b.top.style, b.bottom.style]
        if any(sides):
            info["border"] = sides[0] if len(set(sides)) == 1 else "/".join(str(s) for s in sides)
    return info


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    ws = wb.worksheets[0]
    out = {
        "sheets": wb.sheetnames,
        "title": wb.properties.title,
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
        "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
        "selection": ws.sheet_view.selection[0].sqref if ws.sheet_view.selection else None,
        "active": ws.sheet_view.selection[0].activeCell if ws.sheet_view.selection else None,
        "cells": {},
    }
    for row in ws.iter_rows():
        for cell in row:
            info = cell_info(cell)
            if info:
                out["cells"][cell.coordinate] = info
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
