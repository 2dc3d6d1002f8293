#include "spreadsheet/XlsxWorkbook.h"

#include "base/AtomicFile.h"
#include "base/StaleFiles.h"
#include "spreadsheet/StandardErrorSilence.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>

namespace spreadsheet {

namespace {

constexpr int kSheetNameLength = 31;
constexpr int kKinds = static_cast<int>(XlsxCell::Kind::SignedDuration) + 1;
constexpr int kA4 = 9; // the spreadsheet's number of the paper size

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
    case XlsxCell::Kind::SignedDuration:
        // A section of its own for each sign: a negative time is no time of day, and a
        // spreadsheet shows it only in a section that writes its magnitude after a minus.
        return "+[h]:mm;-[h]:mm;0:00";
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
    case XlsxCell::Kind::SignedDuration:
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

// Less room than this in the temporary folder after a failure: it was full.
constexpr qint64 kRoomForAWorkbook = 1 << 20;

// A footer's text as it stands: "&" starts the spreadsheet's codes, so a name's own is
// doubled; cut so that the whole footer stays within the 255 characters a footer may have.
QString FooterText(const QString& text)
{
    constexpr qsizetype kLongest = 100;
    QString escaped = text.left(kLongest);
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Sets how `ws` is printed; the first error of libxlsxwriter.
lxw_error Print(lxw_worksheet* ws, const XlsxWorkbook::PrintSetup& print)
{
    worksheet_set_paper(ws, kA4);
    if (print.landscape)
        worksheet_set_landscape(ws);
    if (print.fitToWidth)
        worksheet_fit_to_pages(ws, 1, 0);
    lxw_error status = LXW_NO_ERROR;
    if (print.repeatFrom >= 0 && print.repeatTo >= print.repeatFrom)
        status = worksheet_repeat_rows(ws, static_cast<lxw_row_t>(print.repeatFrom), static_cast<lxw_row_t>(print.repeatTo));
    if (status == LXW_NO_ERROR && (!print.footer.isEmpty() || !print.pageNumber.isEmpty())) {
        const QString footer = QStringLiteral("&L") + FooterText(print.footer) + QStringLiteral("&R") +
                               FooterText(print.pageNumber).arg(QStringLiteral("&P"), QStringLiteral("&N"));
        status = worksheet_set_footer(ws, Utf8(footer).constData());
    }
    return status;
}

QString Message(lxw_error error)
{
    return QStringLiteral("Die Tabelle konnte nicht geschrieben werden (%1).").arg(QString::fromUtf8(lxw_strerror(error)));
}

// A workbook is put together as files in a temporary folder and zipped there: a failure
// there is most often that folder's disk being full.
QString ClosingMessage(lxw_error error, const QString& folder)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < kRoomForAWorkbook)
        return QStringLiteral("Im Ordner für vorläufige Dateien (%1) ist kein Platz: Der Datenträger ist voll. Die "
                              "Datei wurde nicht geschrieben.")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("Im Ordner für vorläufige Dateien (%1) konnte die Arbeitsmappe nicht zusammengesetzt "
                              "werden. Die Datei wurde nicht geschrieben.")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    default:
        return Message(error);
    }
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
    sheets_.push_back({name, {}, std::nullopt});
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

void XlsxWorkbook::setRuled(int sheet, int row, int column, const QString& text)
{
    sheets_.at(static_cast<std::size_t>(sheet)).cells[{row, column}] = {
        text.isEmpty() ? XlsxCell() : XlsxCell::Text(text), false, true};
}

void XlsxWorkbook::setPrint(int sheet, const PrintSetup& print) { sheets_.at(static_cast<std::size_t>(sheet)).print = print; }

bool XlsxWorkbook::save(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };
    if (sheets_.empty())
        return fail(QStringLiteral("Es gibt keine Tabelle zu schreiben."));
    // The folder of a save that a kill ended is cleared at a later one.
    const QString prefix = QStringLiteral("hl-workbook-");
    base::StaleFiles::Remove(QDir::tempPath(), prefix, true);
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!folder.isValid())
        return fail(QStringLiteral("Kein Platz für eine vorläufige Datei (%1).").arg(folder.errorString()));
    // What the library says of a failure goes into the message below, in German.
    const StandardErrorSilence quiet;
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
    // One format per kind, bold text, and text below a line.
    std::array<lxw_format*, kKinds> formats{};
    for (int k = 0; k < kKinds; ++k) {
        const char* pattern = NumberFormat(static_cast<XlsxCell::Kind>(k));
        if (*pattern) {
            formats[static_cast<std::size_t>(k)] = workbook_add_format(book);
            format_set_num_format(formats[static_cast<std::size_t>(k)], pattern);
        }
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* ruled = workbook_add_format(book);
    format_set_top(ruled, LXW_BORDER_THIN);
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
            lxw_format* format = entry.ruled ? ruled
                                 : entry.bold ? bold
                                              : formats[static_cast<std::size_t>(static_cast<int>(cell.kind))];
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
            } else if (entry.ruled) {
                status = worksheet_write_blank(ws, r, c, format);
            }
            if (status != LXW_NO_ERROR)
                break;
            // Long headings in the first column would widen it for nothing: only table cells
            // count; nor does what a line to sign is for, which runs on below the line.
            if (row > 0 && !(column == 0 && width > 20) && !entry.ruled)
                widths[column] = std::max(widths[column], std::min(width, 40));
        }
        if (status == LXW_NO_ERROR && refused.isEmpty() && sheet.print)
            status = Print(ws, *sheet.print);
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
        return fail(ClosingMessage(closed, folder.path()));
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
