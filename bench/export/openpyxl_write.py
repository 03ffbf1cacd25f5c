#!/usr/bin/python3
"""The rating of bench_export written with openpyxl's write-only mode: the same
title block, merges, headers, widths, formats, colour rule, mentor fill and
borders.  Reads the rows (TSV from `bench_export tsv`, last field = coloured
row flag) first and times only the writing.  Prints "seconds=S".

    openpyxl_write.py ROWS.tsv OUT.xlsx
"""
import sys
import time

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

COLS = 13
TITLES = [
    "Министерство образования Вельтинской области",
    "Образовательный центр \"Тавелин\". Муниципальное образование: Вельтинский муниципальный район",
    "Математика. Рейтинг муниципального этапа",
]
HEADERS = ["№ п/п", "Полное наименование ОО", "Фамилия, Имя, Отчество участника", "Класс обучения",
           "Класс участия", "Баллы", "Статус", "Тип наставника", "Фамилия", "Имя", "Отчество",
           "Место работы", "Должность"]
WIDTHS = [6, 40, 40, 9, 8, 8, 40, 30, 20, 20, 20, 40, 30]


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]

    start = time.perf_counter()
    thin = Side(style="thin")
    border = Border(left=thin, right=thin, top=thin, bottom=thin)
    bold = Font(bold=True)
    head_align = Alignment(horizontal="center", vertical="center", wrap_text=True)
    data_align = Alignment(vertical="center", wrap_text=True)
    centre_align = Alignment(horizontal="center", vertical="center", wrap_text=True)
    grey = PatternFill("solid", fgColor="C3C3C3")
    mentor = PatternFill("solid", fgColor="FFFFE0")

    wb = Workbook(write_only=True)
    ws = wb.create_sheet("Лист1")
    wb.properties.title = "Рейтинг по результатам муниципального этапа"
    # openpyxl stores the width as given; the application (and libxlsxwriter)
    # store the character count plus the cell padding.
    for i, w in enumerate(WIDTHS):
        ws.column_dimensions[chr(ord("A") + i)].width = w + 0.7109375
    ws.row_dimensions[2].height = 40
    # The sheet's header (views included) goes out with the first row.
    ws.sheet_view.selection[0].activeCell = "A5"
    ws.sheet_view.selection[0].sqref = "A5"
    ws.row_dimensions[3].height = 40

    def cell(value, font=None, align=None, fill=None):
        c = WriteOnlyCell(ws, value=value if value != "" else None)
        if font:
            c.font = font
        c.alignment = align
        c.border = border
        if fill:
            c.fill = fill
        return c

    for r in range(3):
        ws.append([cell(TITLES[r] if c == 0 else "", bold, head_align) for c in range(COLS)])
    ws.append([cell({0: "Сведения об участнике", 7: "Сведения о наставнике"}.get(c, ""), bold, head_align,
                    mentor if c >= 7 else None) for c in range(COLS)])
    ws.append([cell(HEADERS[c], bold, head_align, mentor if c >= 7 else None) for c in range(COLS)])
    for r in range(3):
        ws.merged_cells.add("A%d:M%d" % (r + 1, r + 1))
    ws.merged_cells.add("A4:G4")
    ws.merged_cells.add("H4:M4")

    for row in rows:
        coloured = row[COLS] == "1"
        out = []
        for c in range(COLS):
            centre = c == 0 or 3 <= c <= 5
            fill = mentor if c >= 7 else (grey if coloured else None)
            out.append(cell(row[c], None, centre_align if centre else data_align, fill))
        ws.append(out)
    wb.save(sys.argv[2])
    print("seconds=%.3f" % (time.perf_counter() - start))


if __name__ == "__main__":
    main()
