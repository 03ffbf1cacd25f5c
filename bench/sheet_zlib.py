#!/usr/bin/python3
"""The compression a workbook's sheet costs on its own: the sheet's XML taken
out of BOOK.xlsx and deflated by zlib (raw deflate, as in a zip file) at
level 6, the level libxlsxwriter writes with, and at level 1, best of three
runs each, in processor time.

    sheet_zlib.py BOOK.xlsx

Prints "xml_bytes=N cells=C bytes_per_cell=B level6_ms=T6 level1_ms=T1 level6_bytes=Z6 level1_bytes=Z1".
"""
import sys
import time
import zipfile
import zlib


def deflate_ms(data, level):
    best, size = None, 0
    for _ in range(3):
        start = time.process_time()
        c = zlib.compressobj(level, zlib.DEFLATED, -15)
        size = len(c.compress(data)) + len(c.flush())
        spent = (time.process_time() - start) * 1000
        best = spent if best is None else min(best, spent)
    return best, size


def main():
    with zipfile.ZipFile(sys.argv[1]) as z:
        data = z.read("xl/worksheets/sheet1.xml")
    cells = data.count(b"<c r=")
    t6, z6 = deflate_ms(data, 6)
    t1, z1 = deflate_ms(data, 1)
    print("xml_bytes=%d cells=%d bytes_per_cell=%.1f level6_ms=%.0f level1_ms=%.0f level6_bytes=%d level1_bytes=%d"
          % (len(data), cells, len(data) / max(cells, 1), t6, t1, z6, z1))


if __name__ == "__main__":
    main()
