#!/usr/bin/python3
"""Has LibreOffice calculate an .xlsx file's formulas and prints its first sheet as LibreOffice
shows it, as a JSON list of rows, each a list of the cells' texts as formatted.

    recalc_xlsx.py SOFFICE FILE.xlsx

The results the writer stored with the formulas are taken out first (openpyxl keeps the
formulas, not their results), so every sum read back is LibreOffice's own."""
import csv
import json
import os
import subprocess
import sys
import tempfile

import openpyxl


def main(soffice, path):
    with tempfile.TemporaryDirectory() as folder:
        bare = os.path.join(folder, "bare.xlsx")
        openpyxl.load_workbook(path).save(bare)
        profile = "file://" + os.path.join(folder, "profile")
        # Comma-separated, quoted, UTF-8 (76); the cells as shown.
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", folder, bare],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
        with open(os.path.join(folder, "bare.csv"), encoding="utf-8", newline="") as f:
            json.dump(list(csv.reader(f)), sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
