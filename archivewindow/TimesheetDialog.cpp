/*
 * Builds the timesheet dialog: a month field preset to the month before today's and a person box
 * headed by an entry for everyone, all laid out in dialog units at a fixed size. After OK, month()
 * and ident() read the choices back from these two widgets.
 */
#include "archivewindow/TimesheetDialog.h"

#include "archivewindow/DateField.h"
#include "archivewindow/PersonChoice.h"

#include "docview/Dialog.h"
#include "docview/DialogUnits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace archivewindow {

TimesheetDialog::TimesheetDialog(const std::vector<archive::PersonEntry>& persons, std::optional<std::int32_t> chosen,
                                 QDate today, QWidget* parent)
    : docview::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Stundenzettel"));
    auto* monthLabel = new QLabel(QStringLiteral("&Monat:"), this);
    // Tab goes from the month to the person (DateField), not to the month's year.
    month_ = new DateField(QStringLiteral("month"), QStringLiteral("MM.yyyy"), this, false);
    // Goes back one month from the first of today's month, so today in March gives the first of
    // February, and in January the December of the year before.
    const QDate last = QDate(today.year(), today.month(), 1).addMonths(-1);
    month_->setDate(last);
    monthLabel->setBuddy(month_);
    auto* personLabel = new QLabel(QStringLiteral("&Person:"), this);
    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("person"));
    // This first item carries no data, which ident() turns into no person, meaning all persons.
    person_->addItem(QStringLiteral("Alle Personen"));
    PersonChoice::Add(person_, persons, chosen);
    personLabel->setBuddy(person_);
    auto* hint = new QLabel(QStringLiteral("Als PDF oder Excel-Arbeitsmappe; der Dateiname folgt nach OK."), this);
    hint->setWordWrap(true);
    const auto [ok, cancel] = docview::AddOkCancel(this);

    const docview::DialogUnits du(font());
    // The size and every place() below are in dialog units scaled from the font, so the layout
    // grows with the font.
    setFixedSize(du.x(260), du.y(80));
    du.place(monthLabel, 7, 9);
    du.place(month_, 50, 7, 60, 14);
    du.place(personLabel, 7, 28);
    du.place(person_, 50, 26, 140, 14);
    du.place(hint, 7, 48, 180, 24);
    du.place(ok, 203, 7, 50, 14);
    du.place(cancel, 203, 26, 50, 14);
}

QDate TimesheetDialog::month() const { return month_->date(); }

std::optional<std::int32_t> TimesheetDialog::ident() const
{
    const QVariant data = person_->currentData();
    // An item without data, such as the leading "Alle Personen", gives nullopt; any other item's
    // data is taken as the person's ident.
    return data.isValid() ? std::optional<std::int32_t>(data.toInt()) : std::nullopt;
}

} // namespace archivewindow
