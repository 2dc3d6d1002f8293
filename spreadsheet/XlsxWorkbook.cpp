#include "spreadsheet/XlsxWorkbook.h"

#include "base/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>

namespace spreadsheet {

namespace {

constexpr int kSheetNameLength = 31;

// Days since the spreadsheet's day 0 (30.12.1899 counts dates right from 1.3.1900 on).
double Serial(QDate date) { return static_cast<double>(QDate(1899, 12, 30).daysTo(date)); }

// libxlsxwriter writes a control character as the spreadsheet's escape ("_x0002_"), so a
// text keeps every character.
QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// The number format of each kind; "" for none.
const char* NumberFormat(XlsxCell::Kind kind)
{
    switch (kind) {
    case XlsxCell::Kind::Date:
        return "dd.mm.yyyy";
    case XlsxCell::Kind::Month:
        return "mm.yyyy";
    case XlsxCell::Kind::TimeOfDay:
        return "hh:mm";
    case XlsxCell::Kind::Duration:
        return "[h]:mm";
    case XlsxCell::Kind::Hours:
        return "0.00";
    case XlsxCell::Kind::Number:
        return "0";
    case XlsxCell::Kind::Empty:
    case XlsxCell::Kind::Text:
        break;
    }
    return "";
}

// The value a number cell holds.
double Value(const XlsxCell& cell)
{
    switch (cell.kind) {
    case XlsxCell::Kind::Date:
    case XlsxCell::Kind::Month:
        return Serial(cell.date);
    case XlsxCell::Kind::TimeOfDay:
        return cell.time.msecsSinceStartOfDay() / 86400000.0;
    case XlsxCell::Kind::Duration:
        return static_cast<double>(cell.seconds) / 86400.0;
    case XlsxCell::Kind::Hours:
        return static_cast<double>(cell.seconds) / 3600.0;
    case XlsxCell::Kind::Number:
        return cell.number;
    case XlsxCell::Kind::Empty:
    case XlsxCell::Kind::Text:
        break;
    }
    return 0;
}

// Whether the cell's value can be written at all: a date the spreadsheet can count.
bool Writable(const XlsxCell& cell)
{
    if (cell.kind == XlsxCell::Kind::Date || cell.kind == XlsxCell::Kind::Month)
        return cell.date.isValid() && cell.date >= QDate(1900, 3, 1) && cell.date <= QDate(9999, 12, 31);
    if (cell.kind == XlsxCell::Kind::TimeOfDay)
        return cell.time.isValid();
    return true;
}

QString Message(lxw_error error)
{
    return QStringLiteral("Die Tabelle konnte nicht geschrieben werden (%1).").arg(QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

bool XlsxWorkbook::IsWorkbookPath(const QString& path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

QString XlsxWorkbook::CellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

int XlsxWorkbook::addSheet(const QString& wanted)
{
    QString base;
    for (const QChar c : wanted)
        base += QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20 ? QLatin1Char('_') : c;
    base = base.trimmed();
    // A name may not begin or end with an apostrophe.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Tabelle");
    const auto taken = [&](const QString& name) {
        return std::any_of(sheets_.begin(), sheets_.end(),
                           [&](const Sheet& s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    QString name = base.left(kSheetNameLength);
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(kSheetNameLength - suffix.size()) + suffix;
    }
    sheets_.push_back({name, {}});
    return static_cast<int>(sheets_.size()) - 1;
}

void XlsxWorkbook::set(int sheet, int row, int column, const XlsxCell& cell)
{
    sheets_.at(static_cast<std::size_t>(sheet)).cells[{row, column}] = {cell, false};
}

void XlsxWorkbook::setBold(int sheet, int row, int column, const QString& text)
{
    sheets_.at(static_cast<std::size_t>(sheet)).cells[{row, column}] = {XlsxCell::Text(text), true};
}

bool XlsxWorkbook::save(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };
    if (sheets_.empty())
        return fail(QStringLiteral("Es gibt keine Tabelle zu schreiben."));
    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("Kein Platz für eine vorläufige Datei (%1).").arg(folder.errorString()));
    const QString built = folder.filePath(QStringLiteral("book.xlsx"));
    const QByteArray file = QFile::encodeName(built);
    QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    // The cells go to libxlsxwriter row after row (each sheet's map is in row, then column
    // order): it writes each row out as the next begins, rather than holding a second copy of
    // the whole workbook until it is closed. Texts are then stored in their cells, not in a
    // table of shared strings; the values are the same.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmp.data();
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Die Tabelle konnte nicht angelegt werden."));
    // One format per kind, and bold text.
    std::array<lxw_format*, 8> formats{};
    for (int k = 0; k < 8; ++k) {
        const char* pattern = NumberFormat(static_cast<XlsxCell::Kind>(k));
        if (*pattern) {
            formats[static_cast<std::size_t>(k)] = workbook_add_format(book);
            format_set_num_format(formats[static_cast<std::size_t>(k)], pattern);
        }
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_error status = LXW_NO_ERROR;
    QString refused;
    for (const Sheet& sheet : sheets_) {
        const QByteArray name = Utf8(sheet.name);
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        if (!ws) {
            status = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        std::map<int, int> widths; // characters
        for (const auto& [at, entry] : sheet.cells) {
            const auto [row, column] = at;
            const XlsxCell& cell = entry.cell;
            if (!Writable(cell)) {
                refused = QStringLiteral("%1!%2 hat kein gültiges Datum.").arg(sheet.name, CellName(row, column));
                break;
            }
            lxw_format* format =
                entry.bold ? bold : formats[static_cast<std::size_t>(static_cast<int>(cell.kind))];
            const auto r = static_cast<lxw_row_t>(row);
            const auto c = static_cast<lxw_col_t>(column);
            int width = 8;
            if (!cell.formula.isEmpty()) {
                const QByteArray formula = Utf8(QLatin1Char('=') + cell.formula);
                status = worksheet_write_formula_num(ws, r, c, formula.constData(), format, Value(cell));
            } else if (cell.kind == XlsxCell::Kind::Text) {
                const QByteArray text = Utf8(cell.text);
                status = worksheet_write_string(ws, r, c, text.constData(), format);
                width = static_cast<int>(cell.text.size()) + 1;
            } else if (cell.kind != XlsxCell::Kind::Empty) {
                status = worksheet_write_number(ws, r, c, Value(cell), format);
                width = cell.kind == XlsxCell::Kind::Date ? 11 : 9;
            }
            if (status != LXW_NO_ERROR)
                break;
            // Long headings in the first column would widen it for nothing: only table cells count.
            if (row > 0 && !(column == 0 && width > 20))
                widths[column] = std::max(widths[column], std::min(width, 40));
        }
        if (status != LXW_NO_ERROR || !refused.isEmpty())
            break;
        for (const auto& [column, width] : widths)
            worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
    }
    const lxw_error closed = workbook_close(book); // frees the workbook in any case
    if (!refused.isEmpty())
        return fail(refused);
    if (status != LXW_NO_ERROR)
        return fail(Message(status));
    if (closed != LXW_NO_ERROR)
        return fail(Message(closed));
    QFile made(built);
    if (!made.open(QIODevice::ReadOnly))
        return fail(made.errorString());
    const QByteArray bytes = made.readAll();
    if (bytes.isEmpty() || made.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Die vorläufige Datei konnte nicht gelesen werden."));
    QString reason;
    if (!base::AtomicFile::Write(path, bytes, &reason))
        return fail(reason);
    return true;
}

} // namespace spreadsheet
