#include "archivewindow/TargetTimeDialog.h"

#include "archivewindow/PersonChoice.h"

#include "archive/SupportedDays.h"
#include "archive/WorktimeBook.h"
#include "docview/DialogUnits.h"
#include "docview/MessageBox.h"
#include "worktime/Hours.h"
#include "worktime/PublicHolidays.h"
#include "worktime/Weekdays.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace archivewindow {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr int kDayRole = Qt::UserRole;

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(kDateFormat);
    edit->setDateRange(archive::SupportedDays::First(), archive::SupportedDays::Last());
    edit->setCalendarPopup(true);
    return edit;
}

QString holidayText(QDate day, const QString& name) { return day.toString(kDateFormat) + QStringLiteral("  ") + name; }

} // namespace

TargetTimeDialog::TargetTimeDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                                   std::optional<std::int32_t> chosen, QDate today, QWidget* parent)
    : docview::Dialog(parent), archive_(archive), today_(today)
{
    setWindowTitle(QStringLiteral("Sollzeit"));
    const docview::DialogUnits du(font());
    setFixedSize(du.x(330), du.y(232));

    auto* personBox = new QGroupBox(QStringLiteral("Person"), this);
    du.place(personBox, 7, 4, 316, 92);
    auto* personLabel = new QLabel(QStringLiteral("&Person:"), this);
    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("person"));
    PersonChoice::Add(person_, persons, chosen);
    personLabel->setBuddy(person_);
    du.place(personLabel, 14, 18);
    du.place(person_, 75, 16, 140, 14);

    auto* fromLabel = new QLabel(QStringLiteral("Wochenplan &ab:"), this);
    planFrom_ = dateEdit(this, QStringLiteral("planFrom"));
    fromLabel->setBuddy(planFrom_);
    du.place(fromLabel, 14, 37);
    du.place(planFrom_, 75, 35, 60, 14);
    for (int d = 0; d < worktime::Weekdays::kCount; ++d) {
        auto* label = new QLabel(worktime::Weekdays::Short(d), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("plan") + worktime::Weekdays::Short(d));
        edit->setToolTip(QStringLiteral("Sollstunden als H:MM, z.B. 8:00"));
        du.place(label, 14 + d * 43, 56);
        du.place(edit, 26 + d * 43, 54, 28, 14);
        days_[static_cast<std::size_t>(d)] = edit;
    }
    auto* balanceLabel = new QLabel(QStringLiteral("Anfangs&saldo:"), this);
    balance_ = new QLineEdit(this);
    balance_->setObjectName(QStringLiteral("balance"));
    balance_->setToolTip(QStringLiteral("Saldo als H:MM, negativ mit Minus, z.B. -4:15; leer: keiner"));
    balanceLabel->setBuddy(balance_);
    auto* balanceDayLabel = new QLabel(QStringLiteral("zu Beginn des"), this);
    balanceDay_ = dateEdit(this, QStringLiteral("balanceDay"));
    du.place(balanceLabel, 14, 76);
    du.place(balance_, 75, 74, 40, 14);
    du.place(balanceDayLabel, 122, 76);
    du.place(balanceDay_, 175, 74, 60, 14);

    auto* archiveBox = new QGroupBox(QStringLiteral("Archiv"), this);
    du.place(archiveBox, 7, 100, 316, 106);
    auto* landLabel = new QLabel(QStringLiteral("&Bundesland:"), this);
    land_ = new QComboBox(this);
    land_->setObjectName(QStringLiteral("land"));
    land_->addItem(QStringLiteral("keins (nur bundesweite Feiertage)"), QString());
    for (const QString& code : worktime::PublicHolidays::Lands())
        land_->addItem(worktime::PublicHolidays::LandName(code), code);
    landLabel->setBuddy(land_);
    du.place(landLabel, 14, 114);
    du.place(land_, 75, 112, 140, 14);
    auto* officeLabel = new QLabel(QStringLiteral("B&üro:"), this);
    office_ = new QLineEdit(this);
    office_->setObjectName(QStringLiteral("office"));
    officeLabel->setBuddy(office_);
    du.place(officeLabel, 14, 133);
    du.place(office_, 75, 131, 240, 14);
    auto* holidaysLabel = new QLabel(QStringLiteral("Betriebs&ferien:"), this);
    holidays_ = new QListWidget(this);
    holidays_->setObjectName(QStringLiteral("companyHolidays"));
    holidaysLabel->setBuddy(holidays_);
    holidayDay_ = dateEdit(this, QStringLiteral("holidayDay"));
    holidayDay_->setDate(today);
    holidayName_ = new QLineEdit(this);
    holidayName_->setObjectName(QStringLiteral("holidayName"));
    holidayName_->setPlaceholderText(QStringLiteral("Name des Tages"));
    auto* add = new QPushButton(QStringLiteral("&Hinzufügen"), this);
    add->setObjectName(QStringLiteral("addHoliday"));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("&Entfernen"), this);
    remove->setObjectName(QStringLiteral("removeHoliday"));
    remove->setAutoDefault(false);
    du.place(holidaysLabel, 14, 152);
    du.place(holidays_, 75, 150, 120, 50);
    du.place(holidayDay_, 200, 150, 60, 14);
    du.place(holidayName_, 200, 167, 115, 14);
    du.place(add, 200, 185, 55, 14);
    du.place(remove, 260, 185, 55, 14);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    du.place(ok, 213, 212, 50, 14);
    du.place(cancel, 273, 212, 50, 14);

    connect(ok, &QPushButton::clicked, this, &TargetTimeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &TargetTimeDialog::addHoliday);
    connect(remove, &QPushButton::clicked, this, &TargetTimeDialog::removeHoliday);
    connect(person_, &QComboBox::currentIndexChanged, this, &TargetTimeDialog::showPerson);

    archive::WorktimeBook book(archive_);
    QString land, office, error;
    if (!book.setting(QStringLiteral("land"), &land, &error) || !book.setting(QStringLiteral("office"), &office, &error) ||
        !book.companyHolidays(&storedHolidays_, &error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
    land_->setCurrentIndex(std::max(0, land_->findData(land)));
    office_->setText(office);
    for (const auto& [day, name] : storedHolidays_) {
        auto* item = new QListWidgetItem(holidayText(day, name), holidays_);
        item->setData(kDayRole, day);
    }
    showPerson();
}

void TargetTimeDialog::showPerson()
{
    archive::WorktimeBook book(archive_);
    std::map<std::int32_t, std::vector<archive::WeekPlan>> plans;
    std::map<std::int32_t, archive::OpeningBalance> balances;
    QString error;
    if (!book.plans(&plans, &error) || !book.openingBalances(&balances, &error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
    const std::int32_t ident = person_->currentData().toInt();
    // The latest plan is shown; a new first day makes it a new plan from then on.
    const auto plan = plans.find(ident);
    const bool has = plan != plans.end() && !plan->second.empty();
    planFrom_->setDate(has ? plan->second.back().validFrom : QDate(today_.year(), today_.month(), 1));
    for (std::size_t d = 0; d < 7; ++d)
        days_[d]->setText(has ? worktime::Hours::Text(plan->second.back().seconds[d]) : QString());
    const auto balance = balances.find(ident);
    balance_->setText(balance != balances.end() ? worktime::Hours::Text(balance->second.seconds) : QString());
    balanceDay_->setDate(balance != balances.end() ? balance->second.day : planFrom_->date());
}

void TargetTimeDialog::addHoliday()
{
    const QString name = holidayName_->text().trimmed();
    if (name.isEmpty()) {
        docview::ShowMessage(this, QStringLiteral("Bitte einen Namen für den Tag eingeben."),
                             docview::MessageIcon::Exclamation);
        return;
    }
    const QDate day = holidayDay_->date();
    for (int i = 0; i < holidays_->count(); ++i)
        if (holidays_->item(i)->data(kDayRole).toDate() == day)
            delete holidays_->takeItem(i--);
    auto* item = new QListWidgetItem(holidayText(day, name), holidays_);
    item->setData(kDayRole, day);
    item->setData(kDayRole + 1, name);
    holidays_->sortItems();
    holidayName_->clear();
}

void TargetTimeDialog::removeHoliday()
{
    for (QListWidgetItem* item : holidays_->selectedItems())
        delete item;
}

bool TargetTimeDialog::store(QString* error)
{
    archive::WorktimeBook book(archive_);
    if (person_->count() > 0) {
        const std::int32_t ident = person_->currentData().toInt();
        archive::WeekPlan plan{planFrom_->date(), {}};
        bool any = false;
        for (std::size_t d = 0; d < 7; ++d) {
            const QString text = days_[d]->text().trimmed();
            any = any || !text.isEmpty();
            if (!text.isEmpty() && (!worktime::Hours::Parse(text, &plan.seconds[d]) || plan.seconds[d] < 0)) {
                *error = QStringLiteral("Sollzeit %1 \"%2\" ist keine Zeit wie 8:00.")
                             .arg(worktime::Weekdays::Short(static_cast<int>(d)), text);
                return false;
            }
        }
        if (any && !book.setPlan(ident, plan, error))
            return false;
        const QString balance = balance_->text().trimmed();
        std::int64_t seconds = 0;
        if (!balance.isEmpty() && !worktime::Hours::Parse(balance, &seconds)) {
            *error = QStringLiteral("Anfangssaldo \"%1\" ist keine Zeit wie 12:30 oder -4:15.").arg(balance);
            return false;
        }
        if (!balance.isEmpty() && !book.setOpeningBalance(ident, {balanceDay_->date(), seconds}, error))
            return false;
    }
    if (!book.setSetting(QStringLiteral("land"), land_->currentData().toString(), error) ||
        !book.setSetting(QStringLiteral("office"), office_->text().trimmed(), error))
        return false;
    std::map<QDate, QString> shown;
    for (int i = 0; i < holidays_->count(); ++i) {
        const QListWidgetItem* item = holidays_->item(i);
        const QDate day = item->data(kDayRole).toDate();
        const QVariant added = item->data(kDayRole + 1);
        shown[day] = added.isValid() ? added.toString() : storedHolidays_[day];
    }
    for (const auto& [day, name] : storedHolidays_)
        if (!shown.count(day) && !book.setCompanyHoliday(day, QString(), error))
            return false;
    for (const auto& [day, name] : shown) {
        const auto stored = storedHolidays_.find(day);
        if ((stored == storedHolidays_.end() || stored->second != name) && !book.setCompanyHoliday(day, name, error))
            return false;
    }
    storedHolidays_ = shown;
    return true;
}

void TargetTimeDialog::accept()
{
    QString error;
    if (!store(&error)) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        return;
    }
    docview::Dialog::accept();
}

} // namespace archivewindow
