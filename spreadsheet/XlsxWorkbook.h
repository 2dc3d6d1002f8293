#pragma once
// A workbook of typed tables written as an .xlsx file (libxlsxwriter). The cells are kept
// until save(), which writes the whole file at once through a temporary file, so a failure
// anywhere leaves the previous file as it was.
#include "spreadsheet/XlsxCell.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace spreadsheet {

class XlsxWorkbook {
public:
    // How a sheet is printed: on A4, upright or across, scaled to the page's width (as many
    // pages down as it takes), rows repeated at the top of every page, a line at the foot of
    // every page: a text on its left as it stands, the page's number on its right ("%1" the
    // page, "%2" the count of the sheet's pages). A sheet without one prints as the
    // spreadsheet program's defaults say.
    struct PrintSetup {
        bool landscape = false;
        bool fitToWidth = false;
        int repeatFrom = -1; // the rows from, to (from 0); none when negative
        int repeatTo = -1;
        QString footer;
        QString pageNumber;
    };

    // A new worksheet named `wanted` as far as a sheet name allows (at most 31 characters,
    // none of []:*?/\, unique in the workbook: a number is added); returns its index.
    int addSheet(const QString& wanted);
    // The name the sheet was given.
    QString sheetName(int sheet) const { return sheets_.at(static_cast<std::size_t>(sheet)).name; }

    // Sets a cell (rows and columns from 0); a later set replaces it.
    void set(int sheet, int row, int column, const XlsxCell& cell);
    // Bold text, for headings and header rows.
    void setBold(int sheet, int row, int column, const QString& text);
    // Text (or none) below a line across the cell: a line to sign on, with what it is for.
    void setRuled(int sheet, int row, int column, const QString& text);
    void setPrint(int sheet, const PrintSetup& print);

    // Writes the workbook to `path` (bytes of a file name, used as they are): built in a
    // temporary folder, then put in place by base::AtomicFile, which replaces only a
    // regular file. Returns false with `error` set (German, for the user) when nothing was
    // written; an existing file at `path` is then unchanged. A workbook without a sheet is
    // refused.
    bool save(const QString& path, QString* error) const;

    // "A1" of a row and column (from 0).
    static QString CellName(int row, int column);
    // Whether `path` names a workbook: it ends in ".xlsx", in any case.
    static bool IsWorkbookPath(const QString& path);

private:
    struct Entry {
        XlsxCell cell;
        bool bold = false;
        bool ruled = false;
    };
    struct Sheet {
        QString name;
        std::map<std::pair<int, int>, Entry> cells;
        std::optional<PrintSetup> print;
    };
    std::vector<Sheet> sheets_;
};

} // namespace spreadsheet
