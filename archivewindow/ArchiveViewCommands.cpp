/*
 * The archive window's commands that open dialogs, write files or collect a terminal readout into
 * the archive. They share the document, which holds the persons, the selection, the location and
 * the archive, and `today_`, from which each dialog's dates start. Where a command may have
 * changed the archive, it has the document read it again so the window shows the new state.
 * Failures are said in a message box; `collect` and `handToPayroll` report their outcome in the
 * frame's status note through `report`.
 */
#include "archivewindow/ArchiveView.h"

#include "archivewindow/DayCorrectionDialog.h"

// The archive window's commands that write files or read the terminal.
#include "archive/CollectReadout.h"
#include "docview/FileDialog.h"
#include "docview/MainFrame.h"
#include "docview/MessageBox.h"
#include "archive/PersonLabel.h"
#include "archive/WorktimeBook.h"
#include "archivewindow/CollectDialog.h"
#include "archivewindow/HolidaySettingsPage.h"
#include "archivewindow/OvertimeRecordDialog.h"
#include "timesheet/MonthTimesheet.h"
#include "worktime/Hours.h"
#include "worktime/MonthClose.h"
#include "archivewindow/PayrollPage.h"
#include "archivewindow/TargetTimeDialog.h"
#include "archivewindow/PayrollDialog.h"
#include "archivewindow/WorkingTimeActPage.h"
#include "archivewindow/TimesheetDialog.h"
#include "payroll/BookPayrollSource.h"

#include <QDir>
#include <QMenu>
#include <QTableWidget>

#include <map>
#include <set>

namespace archivewindow {

// The document's `saveFile` does the writing. An empty path means no file was chosen, and the
// command ends without writing anything.
void ArchiveView::saveCsv()
{
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Speichern unter");
    request.filters = QStringList{QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"),
                                  QStringLiteral("Alle Dateien (*)")};
    request.defaultSuffix = QStringLiteral("csv");
    request.suggestion = QStringLiteral("Auswertung.csv");
    const QString path = docview::AskFileName(this, request);
    if (path.isEmpty())
        return;
    QString error;
    if (!doc()->saveFile(path, &error))
        docview::ShowMessage(this, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error),
                             docview::MessageIcon::Exclamation);
}

// The steps run in a fixed order: check the folder, ask for and store the choices, check the
// target, clear the note, read, store, refresh, and then delete if asked. Each step before the
// read can end the command before the terminal is touched.
void ArchiveView::collect()
{
    using Part = archive::CollectReadout::Refusal::Part;
    const ArchiveLocation& location = doc()->location();
    if (location.folder.isEmpty()) {
        docview::ShowMessage(this,
                             QStringLiteral("Für das Einsammeln fehlt der Ordner, in dem die Auslesungen gesichert "
                                            "werden. Bitte das Archiv mit seinem Ordner öffnen. Nichts gelesen."),
                             docview::MessageIcon::Exclamation);
        return;
    }
    // Testing the `std::function` tells whether a deletion was given, so the checkbox is offered
    // only when `remove_` can be called.
    CollectDialog choice(CollectChoices::Load(), static_cast<bool>(remove_), this);
    if (choice.exec() != QDialog::Accepted)
        return;
    const CollectChoices choices = choice.choices();
    // Kept even when the collection is refused: what was chosen is what the user wants next time.
    if (QString error; !choices.store(&error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
    // The target joins the archive folder, where the readouts are kept, with the archive's
    // database and the chosen export file.
    const archive::CollectTarget target{location.folder, location.database(), choices.exportFile};
    // The check runs before the read, so a collection that could not be stored never reads the
    // terminal. `Part::None` means nothing stands in the way.
    if (const auto refusal = archive::CollectReadout::Check(target); refusal.part != Part::None) {
        docview::ShowMessage(this, refusal.text, docview::MessageIcon::Exclamation);
        return;
    }
    // The note of an earlier collection goes: what stands there then is this one's.
    report(QString(), QString());
    // An empty result is a cancelled or failed read, which the reader has already said; nothing is
    // stored then.
    const std::optional<records::DataImage> readout = read_(this);
    if (!readout)
        return;
    const archive::CollectReport collected = archive::CollectReadout::Store(*readout, target, std::time(nullptr));
    QString error;
    // The refresh runs right after the store and before any deletion. Its error is shown only when
    // neither the collection nor the deletion failed.
    const bool refreshed = doc()->refresh(&error);
    QString text = collected.statusText(target);
    QStringList details = collected.lines + collected.errors;
    QStringList failures = collected.errors;
    // The deletion as the weekly job decides it: only after a collection that stored
    // everything, and only while the terminal is as it was read (the program's deletion).
    if (choices.deleteAfter && !collected.complete(target)) {
        const QString kept = QStringLiteral("Im Terminal nicht gelöscht, weil die Sammlung nicht alles gesichert hat.");
        text += QStringLiteral("; im Terminal nicht gelöscht");
        details << kept;
        failures << kept;
    } else if (choices.deleteAfter) {
        const TerminalDeletion deletion = remove_(*readout, this);
        // Only `Deleted` counts as deleted in the status text. Any other outcome reads "nicht
        // gelöscht", but only `Failed` is added to the failures that open a box.
        text += deletion.outcome == TerminalDeletion::Outcome::Deleted ? QStringLiteral("; im Terminal gelöscht")
                                                                       : QStringLiteral("; im Terminal nicht gelöscht");
        details << deletion.text;
        if (deletion.outcome == TerminalDeletion::Outcome::Failed)
            failures << QStringLiteral("Löschen im Terminal: ") + deletion.text;
    }
    // The status note gets the short text and every detail line, the stored lines and errors
    // first. Failures also open a box, and a refresh error opens one only when there were no
    // failures.
    report(text, details.join(QLatin1Char('\n')));
    if (!failures.isEmpty())
        docview::ShowMessage(this, failures.join(QLatin1Char('\n')), docview::MessageIcon::Exclamation);
    else if (!refreshed)
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
}

// This does nothing when the view's top-level window is not a `docview::MainFrame`.
void ArchiveView::report(const QString& text, const QString& details)
{
    if (auto* frame = qobject_cast<docview::MainFrame*>(window()))
        frame->showStatusNote(text, details);
}

void ArchiveView::writeTimesheet()
{
    // The person of the last timesheet, "Alle Personen" too; at first the one the window shows.
    TimesheetDialog dlg(doc()->persons(), timesheetChoice_ ? *timesheetChoice_ : doc()->selection().ident, today_(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The choice is kept as soon as OK is pressed, before the file is asked for. It is reused even
    // when the file dialog is then cancelled or the writing fails.
    timesheetChoice_ = dlg.ident();
    docview::FileDialogRequest request;
    request.mode = docview::FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("Stundenzettel speichern");
    request.filters = QStringList{QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("Excel-Arbeitsmappe (*.xlsx)")};
    request.defaultSuffix = QStringLiteral("pdf");
    // The suggested name carries the chosen month as year and month, matching the ".pdf" default
    // suffix.
    request.suggestion = QStringLiteral("Stundenzettel %1.pdf").arg(dlg.month().toString(QStringLiteral("yyyy-MM")));
    const QString path = docview::AskFileName(this, request);
    if (path.isEmpty())
        return;
    QString error;
    if (!doc()->timesheet(dlg.month(), dlg.ident(), path, &error))
        docview::ShowMessage(this, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error),
                             docview::MessageIcon::Exclamation);
}

void ArchiveView::closeMonth()
{
    // The timesheet dialog is reused for the month and the person, under another title. It always
    // starts at the window's selection, not at `timesheetChoice_`.
    TimesheetDialog dlg(doc()->persons(), doc()->selection().ident, today_(), this);
    dlg.setWindowTitle(QStringLiteral("Monat abschließen"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Only persons with a name are put in the map; the others are labelled by `PersonLabel::Of`
    // without one.
    std::map<std::int32_t, QString> names;
    for (const archive::PersonEntry& p : doc()->persons())
        if (!p.name.isEmpty())
            names[p.ident] = p.name;
    const QString folder = doc()->location().folder;
    QString error;
    std::vector<archive::ClosedMonth> closed;
    // Because of the short-circuit, `Close` is not called at all without a folder, and the error
    // is then set below. An empty ident vector passed to `Close` stands for all persons.
    const bool done =
        !folder.isEmpty() &&
        worktime::MonthClose::Close(doc()->archive(), folder, names, dlg.month(),
                                    dlg.ident() ? std::vector{*dlg.ident()} : std::vector<std::int32_t>{},
                                    [this](archive::Archive& archive, const std::map<std::int32_t, QString>& names,
                                           QDate month, const std::vector<std::int32_t>& idents, const QString& path,
                                           QString* error) {
                                        // `Close` writes each month's timesheet through this
                                        // callback, dated with the window's `today_()`.
                                        return timesheet::MonthTimesheet::Write(archive, names, month, idents, path,
                                                                                today_(), error);
                                    },
                                    &closed, &error);
    if (folder.isEmpty())
        error = QStringLiteral("Ein Monat wird im Archivordner abgeschlossen (dort wird sein Stundenzettel abgelegt); "
                               "ein Archiv auf einem Server schließt hlctl archive --archive ORDNER --database URL close ab.");
    if (!done) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        return;
    }
    // Each closed month gives one line: the person's label, the month's version and its balance as
    // hours text.
    QStringList lines;
    for (const archive::ClosedMonth& m : closed)
        lines << QStringLiteral("%1 (Version %2), Saldo %3").arg(archive::PersonLabel::Of(names, m.ident)).arg(m.version).arg(
                     worktime::Hours::Text(m.balance));
    // The timesheet path shown is the first closed month's `pdf`, taken relative to the archive
    // folder.
    docview::ShowMessage(this,
                         QStringLiteral("Der Monat %1 ist abgeschlossen:\n%2\nStundenzettel: %3")
                             .arg(dlg.month().toString(QStringLiteral("MM.yyyy")), lines.join(QLatin1Char('\n')),
                                  QDir::toNativeSeparators(QDir(folder).filePath(closed.front().pdf))),
                         docview::MessageIcon::Information);
    // The refresh runs after the success message so the window shows the closed month. Its error
    // is said on its own.
    QString refreshed;
    if (!doc()->refresh(&refreshed))
        docview::ShowMessage(this, refreshed, docview::MessageIcon::Exclamation);
}

void ArchiveView::handToPayroll()
{
    // The same named-persons map as in `closeMonth`, passed to the dialog.
    std::map<std::int32_t, QString> names;
    for (const archive::PersonEntry& p : doc()->persons())
        if (!p.name.isEmpty())
            names[p.ident] = p.name;
    // Without a source set by `setPayrollSource`, the book's `Read` is used. The dialog writes the
    // file itself, and this method only reports what it wrote.
    PayrollDialog dlg(doc()->archive(), payrollSource_ ? payrollSource_ : payroll::BookPayrollSource::Read, names,
                      today_(), doc()->location().folder, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Converting to `/` and back gives native separators whichever form the dialog returned.
    const QString path = QDir::toNativeSeparators(QDir::fromNativeSeparators(dlg.path()));
    report(QStringLiteral("%1 an die Lohnabrechnung übergeben: %2")
               .arg(dlg.month().toString(QStringLiteral("MM.yyyy")), path),
           QStringLiteral("%1 (%2), SHA-256 %3").arg(path, payroll::PayrollFormatWord(dlg.format()), dlg.hash()));
}

void ArchiveView::editTargets()
{
    // The target-time dialog gets three more pages, each working on the same archive. The document
    // is read again only when the dialog is accepted.
    TargetTimeDialog dlg(doc()->archive(), doc()->persons(), doc()->selection().ident, today_(), this);
    dlg.addPage(new HolidaySettingsPage(doc()->archive()), QStringLiteral("Feiertage"));
    dlg.addPage(new WorkingTimeActPage(doc()->archive()), QStringLiteral("Arbeitszeitgesetz"));
    dlg.addPage(new PayrollPage(doc()->archive()), QStringLiteral("Lohnabrechnung"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!doc()->refresh(&error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
}

void ArchiveView::overtimeRecord()
{
    // Nothing is read again afterwards, whatever the dialog returns.
    OvertimeRecordDialog dlg(doc()->archive(), doc()->persons(), doc()->selection().ident, today_(), this);
    dlg.exec();
}

void ArchiveView::reread()
{
    QString error;
    if (!doc()->refresh(&error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
}

void ArchiveView::absenceMenu(const QPoint& at)
{
    const ArchiveDocument::Selection& selection = doc()->selection();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("dayMenu"));
    // The menu always opens. Without one chosen person, the per-day period and some selected
    // cells, it holds only a disabled hint.
    if (!selection.ident || selection.period != records::SummaryPeriod::Day || table_->selectedItems().isEmpty()) {
        // Said where it is asked for, instead of no menu at all.
        menu.addAction(QStringLiteral("Abwesenheit: eine Person wählen, Zeitraum je Tag, Tage markieren"))->setEnabled(false);
        menu.exec(table_->viewport()->mapToGlobal(at));
        return;
    }
    // There are three entries: vacation, sick, and an empty kind that takes the absence away. Each
    // lambda captures its own `kind` by value.
    for (const QString& kind : {archive::WorktimeBook::Vacation(), archive::WorktimeBook::Sick(), QString()}) {
        QAction* action = menu.addAction(kind.isEmpty() ? QStringLiteral("Keine Abwesenheit") : kind);
        connect(action, &QAction::triggered, this, [this, kind] { markAbsence(kind); });
    }
    menu.exec(table_->viewport()->mapToGlobal(at));
}

void ArchiveView::markAbsence(const QString& kind)
{
    const ArchiveDocument::Selection& selection = doc()->selection();
    if (!selection.ident || selection.period != records::SummaryPeriod::Day)
        return;
    const std::int32_t ident = *selection.ident;
    // A set collects the days, so several selected cells in one row give that day only once and
    // the days run in date order. Rows whose first cell does not parse as "dd.MM.yyyy" are
    // skipped.
    std::set<QDate> days;
    for (const QTableWidgetItem* item : table_->selectedItems())
        if (const QDate day = QDate::fromString(table_->item(item->row(), 0)->text(), QStringLiteral("dd.MM.yyyy"));
            day.isValid())
            days.insert(day);
    archive::WorktimeBook book(doc()->archive());
    QString error;
    // Each day is set as a range of one day. The first failure stops the loop, and the days before
    // it stay marked.
    for (const QDate& day : days)
        if (!book.setAbsence(ident, day, day, kind, &error))
            break;
    // The refresh runs only when every day was set. Its own error, like a setting error, ends in
    // the box below.
    if (error.isEmpty())
        doc()->refresh(&error);
    if (!error.isEmpty())
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
}

void ArchiveView::openDay(int row)
{
    const ArchiveDocument::Selection& selection = doc()->selection();
    const QTableWidgetItem* first = table_->item(row, 0);
    // A missing first cell gives an invalid date, so such a row opens nothing.
    const QDate day = first ? QDate::fromString(first->text(), QStringLiteral("dd.MM.yyyy")) : QDate();
    if (!selection.ident || selection.period != records::SummaryPeriod::Day || !day.isValid())
        return;
    DayCorrectionDialog dlg(doc()->archive(), *selection.ident, day, this);
    dlg.exec();
    QString error;
    // The document is read again only when the dialog stored a correction.
    if (dlg.changed() && !doc()->refresh(&error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
}

} // namespace archivewindow
