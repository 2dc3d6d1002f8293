/*
 * Shows, saves and prints a reports::OvertimeRecord table for a date range and one or all persons.
 * The constructor builds the fields and buttons, sets Von and Bis to the whole previous month and
 * calls showRecord at once, so the dialog opens with figures. showRecord is the only place that
 * loads record_ and sets shownFrom_ and shownTo_. save and print turn that same record into bytes
 * or text for the range it was loaded for, not for dates typed since. showRecord empties record_
 * first, so after a refused range save and print do nothing.
 */
#include "archivewindow/OvertimeRecordDialog.h"

#include "archivewindow/DateField.h"
#include "archivewindow/PersonChoice.h"
#include "base/AtomicFile.h"
#include "docview/DialogUnits.h"
#include "docview/FileDialog.h"
#include "docview/MessageBox.h"
#include "docview/View.h"
#include "reports/OvertimeRecord.h"
#include "reports/TableText.h"
#include "worktime/TargetCalendar.h"

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>

namespace archivewindow {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

OvertimeRecordDialog::OvertimeRecordDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                                           std::optional<std::int32_t> chosen, QDate today, QWidget* parent)
    : docview::Dialog(parent, kFlags | Qt::WindowMaximizeButtonHint), archive_(archive)
{
    setWindowTitle(QStringLiteral("Arbeitszeitnachweis nach § 16 Abs. 2 ArbZG"));
    // Persons without a name are left out of the names_ map handed to the record loader.
    for (const archive::PersonEntry& p : persons)
        if (!p.name.isEmpty())
            names_[p.ident] = p.name;
    // The first day of the month before today's; addMonths crosses the year, so a today in January
    // gives the first of December of the year before.
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    auto* fromLabel = new QLabel(QStringLiteral("&Von:"), this);
    from_ = new DateField(QStringLiteral("from"), kDateFormat, this);
    from_->setDate(month);
    fromLabel->setBuddy(from_);
    auto* toLabel = new QLabel(QStringLiteral("&Bis:"), this);
    to_ = new DateField(QStringLiteral("to"), kDateFormat, this);
    // One month on and one day back is the last day of that month, whatever its length, February
    // included.
    to_->setDate(month.addMonths(1).addDays(-1));
    toLabel->setBuddy(to_);
    auto* personLabel = new QLabel(QStringLiteral("&Person:"), this);
    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("person"));
    // This first item carries no data, so currentData() is invalid for it, which showRecord reads
    // as all persons.
    person_->addItem(QStringLiteral("Alle Personen"));
    PersonChoice::Add(person_, persons, chosen);
    personLabel->setBuddy(person_);
    auto* show = new QPushButton(QStringLiteral("&Anzeigen"), this);
    show->setObjectName(QStringLiteral("show"));
    show->setDefault(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("record"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    auto* note = new QLabel(QStringLiteral("Aufzubewahren mindestens zwei Jahre (§ 16 Abs. 2 ArbZG). Ein Nachtdienst "
                                           "zählt ganz zu dem Tag, an dem er begann."),
                            this);
    note->setWordWrap(true);
    // Enter shows the record ("Anzeigen" is the default); these act only when clicked.
    const auto button = [this](const QString& text, const QString& name) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setAutoDefault(false);
        return made;
    };
    auto* saveButton = button(QStringLiteral("&Speichern unter…"), QStringLiteral("save"));
    auto* printButton = button(QStringLiteral("&Drucken…"), QStringLiteral("print"));
    auto* close = button(QStringLiteral("Schließen"), QStringLiteral("close"));

    const docview::DialogUnits du(font());
    resize(du.x(400), du.y(250));
    du.place(fromLabel, 7, 9);
    du.place(from_, 30, 7, 60, 14);
    du.place(toLabel, 97, 9);
    du.place(to_, 115, 7, 60, 14);
    du.place(personLabel, 185, 9);
    du.place(person_, 215, 7, 120, 14);
    du.place(show, 343, 7, 50, 14);
    du.place(table_, 7, 27, 386, 170);
    du.place(note, 7, 202, 200, 24);
    du.place(saveButton, 213, 229, 70, 14);
    du.place(printButton, 288, 229, 50, 14);
    du.place(close, 343, 229, 50, 14);
    table_->setMinimumSize(table_->size());

    connect(show, &QPushButton::clicked, this, &OvertimeRecordDialog::showRecord);
    connect(saveButton, &QPushButton::clicked, this, &OvertimeRecordDialog::save);
    connect(printButton, &QPushButton::clicked, this, &OvertimeRecordDialog::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Loads the default range at once, so the dialog opens showing the previous month's record.
    showRecord();
}

void OvertimeRecordDialog::showRecord()
{
    const QDate from = from_->date(), to = to_->date();
    // The old rows and record go first, so a refused range or a failed load leaves no figures from
    // an earlier range in the table.
    table_->clear();
    table_->setRowCount(0);
    record_ = reports::Table{};
    if (from > to) {
        docview::ShowMessage(this, QStringLiteral("Von liegt nach Bis."), docview::MessageIcon::Exclamation);
        return;
    }
    worktime::TargetCalendar calendar;
    const QVariant ident = person_->currentData();
    QString error;
    if (!calendar.load(archive_, &error) ||
        !reports::OvertimeRecord::Load(archive_, calendar, names_,
                                       ident.isValid() ? std::vector{ident.toInt()} : std::vector<std::int32_t>{}, from,
                                       to, &record_, &error)) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        return;
    }
    // The shown range is set only after a successful load; save and print use it, not the date
    // fields, which may have been edited since.
    shownFrom_ = from;
    shownTo_ = to;
    // cells() has one row more than record_.rows; its first row is skipped, and table row r - 1
    // shows cells[r] for record_.rows[r - 1].
    const std::vector<QStringList> cells = record_.cells();
    table_->setColumnCount(static_cast<int>(record_.columns.size()));
    table_->setHorizontalHeaderLabels(record_.columns);
    table_->setRowCount(static_cast<int>(cells.size()) - 1);
    for (std::size_t r = 1; r < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            auto* item = new QTableWidgetItem(cells[r][c]);
            // Columns from labelColumns on are right-aligned except a row's last one: with 2 label
            // columns and 6 cells, columns 2 to 4 are right-aligned, 0, 1 and 5 are not.
            if (c >= record_.labelColumns && c + 1 < cells[r].size())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Every row whose kind is not Period is set in bold.
            if (record_.rows[r - 1].kind != reports::RowKind::Period) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            table_->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
        }
    table_->resizeColumnsToContents();
}

bool OvertimeRecordDialog::saveFile(const QString& path, QString* error) const
{
    // The ending alone picks the format, case-insensitively: "x.CSV" is written as CSV, while
    // ".txt" or any other ending gets tab-separated text.
    const QByteArray bytes = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
                                 ? reports::OvertimeRecord::Csv(record_, shownFrom_, shownTo_)
                                 : reports::OvertimeRecord::Text(record_, shownFrom_, shownTo_, true);
    return base::AtomicFile::Write(path, bytes, error);
}

void OvertimeRecordDialog::save()
{
    // With no record loaded, or one emptied by a refused range, there is nothing to save.
    if (record_.rows.empty())
        return;
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Speichern unter");
    request.filters = QStringList{QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Text, tabulatorgetrennt (*.txt)")};
    request.defaultSuffix = QStringLiteral("csv");
    // The ISO dates of the shown range go into the suggested name, so saved names sort by date.
    request.suggestion = QStringLiteral("Arbeitszeitnachweis %1 bis %2.csv")
                             .arg(shownFrom_.toString(Qt::ISODate), shownTo_.toString(Qt::ISODate));
    const QString path = docview::AskFileName(this, request);
    if (path.isEmpty())
        return;
    QString error;
    // The message starts with the path in native separators, then the error from saveFile.
    if (!saveFile(path, &error))
        docview::ShowMessage(this, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error),
                             docview::MessageIcon::Exclamation);
}

void OvertimeRecordDialog::print()
{
    if (record_.rows.empty())
        return;
    // The program's shared printer is the one configured here, so its settings from this dialog
    // stay on that object.
    QPrinter& printer = docview::View::SharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printPages(printer))
        docview::ShowMessage(this, QStringLiteral("Der Arbeitszeitnachweis konnte nicht gedruckt werden."),
                             docview::MessageIcon::Exclamation);
}

bool OvertimeRecordDialog::printPages(QPagedPaintDevice& device) const
{
    // A trailing newline would leave an empty last line after split; it is removed so that it
    // cannot start a page of its own.
    QStringList lines = QString::fromUtf8(reports::OvertimeRecord::Text(record_, shownFrom_, shownTo_, false))
                            .split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A fixed-pitch font, so that the columns of the text line up on paper.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // The heading and the header line head every page.
    const QStringList head = lines.mid(0, 2);
    int y = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (y + lineHeight > device.height() && i > 2) {
            if (!device.newPage())
                return false;
            y = 0;
            for (const QString& line : head) {
                painter.drawText(0, y + painter.fontMetrics().ascent(), line);
                y += lineHeight;
            }
        }
        painter.drawText(0, y + painter.fontMetrics().ascent(), lines[i]);
        y += lineHeight;
    }
    // end() is returned, so a failure while finishing the print job is reported too.
    return painter.end();
}

} // namespace archivewindow
