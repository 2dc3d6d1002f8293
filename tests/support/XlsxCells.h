#pragma once
// An .xlsx file's cells as openpyxl (python3-openpyxl) reads them back, for tests that check
// what a spreadsheet user gets: each cell's value with its type, its number format and, for
// a formula, the result stored with it. The test's target defines HL_SYSTEM_PYTHON (a Python
// with openpyxl) and HL_READ_XLSX (tests/support/read_xlsx.py).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <ostream>

// Failures show a text as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace hltest {

struct XlsxRead {
    QString type; // text, number, datetime, time, duration (seconds), formula
    QJsonValue value;
    QString format;
    QString cachedType;
    QJsonValue cachedValue;
};

struct XlsxBook {
    QStringList sheets; // in the file's order
    std::map<QString, std::map<QString, XlsxRead>> cells; // sheet, "A1"
    QString error;      // why the file could not be read; empty when it was
};

inline XlsxBook ReadXlsx(const QString& path)
{
    XlsxBook book;
    QProcess python;
    python.start(QStringLiteral(HL_SYSTEM_PYTHON), {QStringLiteral(HL_READ_XLSX), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        book.error = QStringLiteral("openpyxl (python3-openpyxl) could not read it: ") +
                     QString::fromUtf8(python.readAllStandardError());
        return book;
    }
    const QJsonArray cells = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& v : cells) {
        const QJsonObject c = v.toObject();
        const QString sheet = c[QStringLiteral("sheet")].toString();
        if (!book.sheets.contains(sheet))
            book.sheets << sheet;
        book.cells[sheet][c[QStringLiteral("cell")].toString()] = {
            c[QStringLiteral("type")].toString(), c[QStringLiteral("value")], c[QStringLiteral("format")].toString(),
            c[QStringLiteral("cachedType")].toString(), c[QStringLiteral("cachedValue")]};
    }
    return book;
}

// How each sheet of an .xlsx file prints, as read_xlsx.py --print says it: by sheet, an
// object of orientation, paperSize, fitToPage, fitToWidth, fitToHeight, titleRows,
// footerLeft, footerRight and ruled (the cells with a line above them). Empty with *error
// set when the file could not be read.
inline std::map<QString, QJsonObject> ReadXlsxPrint(const QString& path, QString* error)
{
    std::map<QString, QJsonObject> sheets;
    QProcess python;
    python.start(QStringLiteral(HL_SYSTEM_PYTHON), {QStringLiteral(HL_READ_XLSX), QStringLiteral("--print"), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QStringLiteral("openpyxl (python3-openpyxl) could not read it: ") +
                 QString::fromUtf8(python.readAllStandardError());
        return sheets;
    }
    const QJsonObject all = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = all.begin(); it != all.end(); ++it)
        sheets[it.key()] = it.value().toObject();
    return sheets;
}

// What a cell must read as; a formula's stored result in cachedType and cachedValue.
struct XlsxExpect {
    QString type;
    QJsonValue value;
    QString format = QStringLiteral("General");
    QString cachedType = {};
    QJsonValue cachedValue = {};
};

inline bool SameValue(const QString& type, const QJsonValue& a, const QJsonValue& b)
{
    if (type == QLatin1String("number") || type == QLatin1String("duration"))
        return a.isDouble() && b.isDouble() && std::abs(a.toDouble() - b.toDouble()) < 1e-3;
    return a == b;
}

// Every cell of `sheet` as `expected` says, and no other cell (other cells unlooked at when
// `othersToo`).
inline void ExpectSheet(const XlsxBook& book, const QString& sheet, const std::map<QString, XlsxExpect>& expected,
                        bool othersToo = false)
{
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    const auto found = book.cells.find(sheet);
    ASSERT_NE(found, book.cells.end()) << sheet.toStdString() << " not in " << book.sheets.join(QLatin1Char('|')).toStdString();
    const auto show = [](const QJsonValue& v) { return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString(); };
    for (const auto& [at, want] : expected) {
        SCOPED_TRACE(at.toStdString());
        const auto cell = found->second.find(at);
        if (cell == found->second.end()) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const XlsxRead& got = cell->second;
        EXPECT_EQ(got.type, want.type);
        EXPECT_TRUE(SameValue(want.type, got.value, want.value)) << show(got.value) << " != " << show(want.value);
        EXPECT_EQ(got.format, want.format);
        if (want.type == QLatin1String("formula")) {
            EXPECT_EQ(got.cachedType, want.cachedType);
            EXPECT_TRUE(SameValue(want.cachedType, got.cachedValue, want.cachedValue))
                << show(got.cachedValue) << " != " << show(want.cachedValue);
        }
    }
    for (const auto& [at, got] : found->second)
        EXPECT_TRUE(othersToo || expected.count(at)) << "unexpected " << at.toStdString() << " " << got.type.toStdString() << " "
                                        << show(got.value);
}

// Two workbooks read back alike: the same sheets in the same order, and in each the same
// cells with the same value, type, number format and stored formula result.
inline void ExpectSameCells(const XlsxBook& got, const XlsxBook& want)
{
    ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    ASSERT_TRUE(want.error.isEmpty()) << want.error.toStdString();
    EXPECT_EQ(got.sheets, want.sheets);
    const auto text = [](const XlsxRead& c) {
        return QJsonDocument(QJsonArray{c.type, c.value, c.format, c.cachedType, c.cachedValue})
            .toJson(QJsonDocument::Compact)
            .toStdString();
    };
    for (const auto& [sheet, cells] : want.cells) {
        const auto found = got.cells.find(sheet);
        if (found == got.cells.end())
            continue; // the sheets' comparison above says so
        for (const auto& [at, cell] : cells) {
            const auto other = found->second.find(at);
            EXPECT_TRUE(other != found->second.end()) << sheet.toStdString() << "!" << at.toStdString() << " missing";
            if (other != found->second.end()) {
                EXPECT_EQ(text(other->second), text(cell)) << sheet.toStdString() << "!" << at.toStdString();
            }
        }
        for (const auto& [at, cell] : found->second)
            EXPECT_TRUE(cells.count(at)) << sheet.toStdString() << "!" << at.toStdString() << " extra: " << text(cell);
    }
}

} // namespace hltest
