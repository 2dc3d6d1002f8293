#!/usr/bin/python3
"""Prints every cell of an .xlsx file as openpyxl reads it, as a JSON list of
{sheet, cell, type, value, format, cachedType, cachedValue}. type is the value's Python kind
as a reader sees it: text, number, datetime, time, duration (seconds), formula (its text);
cachedType/cachedValue give a formula's stored result the same way.

With --print first, prints instead how each sheet prints, as a JSON object by sheet:
{orientation, paperSize, fitToPage, fitToWidth, fitToHeight, titleRows, footerLeft,
footerRight, ruled (the cells with a line above them, in order)}."""
import datetime
import json
import sys

import openpyxl


def kind(value):
    if isinstance(value, bool):
        return "bool", value
    if isinstance(value, (int, float)):
        return "number", value
    if isinstance(value, datetime.datetime):
        return "datetime", value.isoformat()
    if isinstance(value, datetime.time):
        return "time", value.isoformat()
    if isinstance(value, datetime.timedelta):
        return "duration", value.total_seconds()
    if isinstance(value, str):
        return ("formula" if value.startswith("=") else "text"), value
    return type(value).__name__, str(value)


def main(path):
    formulas = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    cells = []
    for sheet in formulas.worksheets:
        stored = values[sheet.title]
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                t, v = kind(cell.value)
                ct, cv = kind(stored[cell.coordinate].value)
                cells.append({"sheet": sheet.title, "cell": cell.coordinate, "type": t, "value": v,
                              "format": cell.number_format, "cachedType": ct, "cachedValue": cv})
    json.dump(cells, sys.stdout, ensure_ascii=False)


def text(value):
    return "" if value is None else str(value)


def printing(path):
    book = openpyxl.load_workbook(path)
    sheets = {}
    for sheet in book.worksheets:
        setup = sheet.page_setup
        footer = sheet.oddFooter
        sheets[sheet.title] = {
            "orientation": text(setup.orientation),
            "paperSize": text(setup.paperSize),
            "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage),
            # Not written: the file format's default, one page.
            "fitToWidth": text(1 if setup.fitToWidth is None else setup.fitToWidth),
            "fitToHeight": text(1 if setup.fitToHeight is None else setup.fitToHeight),
            "titleRows": text(sheet.print_title_rows),
            "footerLeft": text(footer.left.text),
            "footerRight": text(footer.right.text),
            "ruled": [cell.coordinate for row in sheet.iter_rows() for cell in row
                      if cell.border is not None and cell.border.top is not None and cell.border.top.style],
        }
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    if sys.argv[1] == "--print":
        printing(sys.argv[2])
    else:
        main(sys.argv[1])
