#include "setup/ui/CUhrStellenDlg.h"

#include "docview/DataExchange.h"
#include "docview/DialogUnits.h"
#include "protocol/ClockText.h"
#include "protocol/TerminalTime.h"
#include "setup/core/SetupTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hlmini {

CUhrStellenDlg::CUhrStellenDlg(QWidget* parent, std::time_t now)
    : docview::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Uhr im Horalux stellen"));

    std::tm local{};
    localtime_r(&now, &local);
    year_ = local.tm_year + 1900;
    month_ = local.tm_mon + 1;
    day_ = local.tm_mday;
    hour_ = local.tm_hour;
    minute_ = local.tm_min;
    second_ = local.tm_sec;

    // Created in tab order: the buttons, then the fields starting with the month.
    auto* ok = new QPushButton(QStringLiteral("Uhr stellen"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* caption = new QLabel(QStringLiteral("Uhrzeit:"), this);
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    monthEdit_ = makeEdit("month");
    dayEdit_ = makeEdit("day");
    yearEdit_ = makeEdit("year");
    hourEdit_ = makeEdit("hour");
    minuteEdit_ = makeEdit("minute");
    secondEdit_ = makeEdit("second");

    connect(ok, &QPushButton::clicked, this, &CUhrStellenDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CUhrStellenDlg::reject);

    const docview::DialogUnits du(font());
    setFixedSize(du.x(277), du.y(48));
    du.place(ok, 220, 5, 50, 14);
    du.place(cancel, 220, 25, 50, 14);
    du.place(caption, 8, 8);
    // The row reads Tag, Monat, Jahr, Stunde, Min., Sec, each label below its field.
    const struct {
        QLineEdit* edit;
        const char* label;
        int x;
        int width;
    } row[] = {
        {dayEdit_, "Tag", 40, 20},       {monthEdit_, "Monat", 65, 20},
        {yearEdit_, "Jahr", 90, 30},     {hourEdit_, "Stunde", 130, 20},
        {minuteEdit_, "Min.", 155, 20}, {secondEdit_, "Sec", 180, 20},
    };
    for (const auto& field : row) {
        du.place(field.edit, field.x, 5, field.width, 14);
        // Centred under its field: "Stunde" is wider than its field and would run into
        // "Min." if it started at the field's left edge.
        auto* label = new QLabel(QString::fromUtf8(field.label), this);
        du.place(label, field.x, 21);
        label->move(field.edit->geometry().center().x() - label->width() / 2, label->y());
    }

    exchange(false);
}

bool CUhrStellenDlg::exchange(bool save)
{
    // Field by field, each store checked at once: the first bad field in this order is
    // the one refused.
    using docview::CheckRange;
    using docview::ExchangeInt;
    if (!ExchangeInt(yearEdit_, &year_, save) || (save && !CheckRange(yearEdit_, year_, 1995, 2100)))
        return false;
    if (!ExchangeInt(minuteEdit_, &minute_, save) || (save && !CheckRange(minuteEdit_, minute_, 0, 59)))
        return false;
    if (!ExchangeInt(monthEdit_, &month_, save) || (save && !CheckRange(monthEdit_, month_, 1, 12)))
        return false;
    if (!ExchangeInt(secondEdit_, &second_, save) || (save && !CheckRange(secondEdit_, second_, 0, 59)))
        return false;
    if (!ExchangeInt(hourEdit_, &hour_, save) || (save && !CheckRange(hourEdit_, hour_, 0, 23)))
        return false;
    if (!ExchangeInt(dayEdit_, &day_, save) || (save && !CheckRange(dayEdit_, day_, 1, 31)))
        return false;
    return true;
}

std::time_t CUhrStellenDlg::localTime() const
{
    return hl::LocalTime(year_, month_, day_, hour_, minute_, second_);
}

void CUhrStellenDlg::accept()
{
    if (!exchange(true))
        return;
    // mktime would roll a day that does not exist into the next month and set that.
    if (!hl::DateExists(year_, month_, day_)) {
        docview::Fail(dayEdit_, NoSuchDateText(day_, month_, year_));
        return;
    }
    // The fields allow years up to 2100, the terminal's clock ends in 2059: a date it
    // cannot hold would be set as a wrong one.
    if (!hl::TerminalTimeCanHold(localTime())) {
        docview::Fail(yearEdit_, QStringLiteral("Das Datum liegt außerhalb des Bereichs der Terminaluhr (%1 bis %2).")
                                     .arg(QString::fromLatin1(hl::kClockFirstDay.data(), hl::kClockFirstDay.size()),
                                          QString::fromLatin1(hl::kClockLastDay.data(), hl::kClockLastDay.size())));
        return;
    }
    QDialog::accept();
}

} // namespace hlmini
