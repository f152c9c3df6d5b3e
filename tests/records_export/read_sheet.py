#!/usr/bin/python3
"""Reads a workbook with a reader that is not ours (xlrd for .xls, openpyxl
for .xlsx) and prints, as JSON: the sheet names, every row of the first sheet
(cells as text, missing cells as ""), the cells that are not text or lack
wrapping or the 10-point font, the workbook's default font, the first
sheet's column widths (in characters) and each row's fixed height in points
(null where the reader sizes the row itself)."""
import json
import sys


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    rows, unformatted = [], []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype not in (xlrd.XL_CELL_TEXT, xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                unformatted.append([r, c])
            row.append(cell.value if cell.ctype == xlrd.XL_CELL_TEXT else "")
            if cell.ctype != xlrd.XL_CELL_EMPTY:
                xf = book.xf_list[cell.xf_index]
                if not xf.alignment.text_wrapped or book.font_list[xf.font_index].height != 200:
                    unformatted.append([r, c])
        rows.append(row)
    font = book.font_list[0]
    widths = [sheet.colinfo_map[c].width / 256 if c in sheet.colinfo_map else 8.43 for c in range(sheet.ncols)]
    heights = []
    for r in range(sheet.nrows):
        info = sheet.rowinfo_map.get(r)
        heights.append(info.height / 20 if info is not None and info.height_mismatch else None)
    return {"sheets": book.sheet_names(), "rows": rows, "unformatted": unformatted,
            "defaultFont": [font.name, font.height / 20], "columnWidths": widths, "rowHeights": heights}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows, unformatted = [], []
    for r, cells in enumerate(sheet.iter_rows()):
        row = []
        for c, cell in enumerate(cells):
            value = cell.value
            if value is not None and not isinstance(value, str):
                unformatted.append([r, c])
            row.append(value if isinstance(value, str) else "")
            if value is not None and (not cell.alignment.wrap_text or cell.font.sz != 10):
                unformatted.append([r, c])
        rows.append(row)
    font = book._fonts[0]
    from openpyxl.utils import get_column_letter
    widths = []
    for c in range(sheet.max_column):
        dim = sheet.column_dimensions.get(get_column_letter(c + 1))
        widths.append(dim.width if dim is not None and dim.customWidth else 8.43)
    heights = []
    for r in range(sheet.max_row):
        dim = sheet.row_dimensions.get(r + 1)
        heights.append(dim.height if dim is not None and dim.customHeight else None)
    return {"sheets": book.sheetnames, "rows": rows, "unformatted": unformatted,
            "defaultFont": [font.name, float(font.sz)], "columnWidths": widths, "rowHeights": heights}


path = sys.argv[1]
result = read_xlsx(path) if path.lower().endswith(".xlsx") else read_xls(path)
sys.stdout.reconfigure(encoding="utf-8")
json.dump(result, sys.stdout, ensure_ascii=False)
