/*
 * Builds and runs the Sollzeit dialog: a person page, an archive page (Bundesland, office, company
 * holidays) and any SettingsPage tabs added later. Each person's values as read are kept in
 * stored_ and as entered in edited_. keepShown() copies the person page's widgets into edited_
 * before another person is shown or anything is stored, and showPerson() fills the widgets from
 * edited_. On OK, store() writes each changed person through storePerson() and rereads the
 * archive's maps. Then come the archive settings, the holidays and each added page in the order
 * added; the first refusal stops it and shows where it came from.
 */
#include "archivewindow/TargetTimeDialog.h"

#include "archivewindow/DateField.h"
#include "archivewindow/PersonChoice.h"

#include "archive/PersonLabel.h"
#include "archive/WorktimeBook.h"
#include "docview/Dialog.h"
#include "docview/DialogUnits.h"
#include "docview/MessageBox.h"
#include "worktime/Hours.h"
#include "worktime/PublicHolidays.h"
#include "worktime/WeekPlanText.h"
#include "worktime/Weekdays.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace archivewindow {

namespace {

// One format for the date fields, the holiday and plan lists and the dates in error messages.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// kDayRole holds a holiday item's date; kDayRole + 1 holds a name entered in this dialog and is
// absent on items read from the archive, which store() relies on to tell the two apart.
constexpr int kDayRole = Qt::UserRole;

QString holidayText(QDate day, const QString& name) { return day.toString(kDateFormat) + QStringLiteral("  ") + name; }

QString planText(const archive::WeekPlan& plan)
{
    return QStringLiteral("ab %1  %2").arg(plan.validFrom.toString(kDateFormat), worktime::WeekPlanText::Text(plan.seconds));
}

} // namespace

TargetTimeDialog::TargetTimeDialog(archive::Archive& archive, const std::vector<archive::PersonEntry>& persons,
                                   std::optional<std::int32_t> chosen, QDate today, QWidget* parent)
    : docview::Dialog(parent), archive_(archive), today_(today)
{
    setWindowTitle(QStringLiteral("Sollzeit"));
    const docview::DialogUnits du(font());
    // The size is in dialog units of the dialog's font, so it grows with the font.
    setFixedSize(du.x(330), du.y(206));

    // The person's page and the archive's come first; further settings are pages added by
    // addPage, each storing its own values on OK.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    du.place(pages_, 7, 4, 316, 176);
    auto* personPage = new QWidget;
    personPage->setObjectName(QStringLiteral("personPage"));
    pages_->addTab(personPage, QStringLiteral("Person"));
    auto* archivePage = new QWidget;
    archivePage->setObjectName(QStringLiteral("archivePage"));
    pages_->addTab(archivePage, QStringLiteral("Archiv"));
    auto* personLabel = new QLabel(QStringLiteral("&Person:"), personPage);
    person_ = new QComboBox(personPage);
    person_->setObjectName(QStringLiteral("person"));
    // The persons are added before currentIndexChanged is connected and before the other fields
    // exist; the preselection therefore calls no showPerson, which runs once at the end instead.
    PersonChoice::Add(person_, persons, chosen);
    personLabel->setBuddy(person_);
    du.place(personLabel, 7, 10);
    du.place(person_, 68, 8, 140, 14);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), personPage);
    name_ = new QLineEdit(personPage);
    name_->setObjectName(QStringLiteral("name"));
    name_->setToolTip(QStringLiteral("Name der Person; leer: nur die Ident-Nummer"));
    nameLabel->setBuddy(name_);
    du.place(nameLabel, 7, 27);
    du.place(name_, 68, 25, 140, 14);

    auto* plansLabel = new QLabel(QStringLiteral("&Wochenpläne:"), personPage);
    plans_ = new QListWidget(personPage);
    plans_->setObjectName(QStringLiteral("plans"));
    plans_->setToolTip(QStringLiteral("Ein gewählter Plan wird unten zum Ändern gezeigt"));
    plansLabel->setBuddy(plans_);
    auto* removePlan = new QPushButton(QStringLiteral("Plan en&tfernen"), personPage);
    removePlan->setObjectName(QStringLiteral("removePlan"));
    // Without auto-default, Enter in the page's fields does not press this button.
    removePlan->setAutoDefault(false);
    du.place(plansLabel, 7, 46);
    du.place(plans_, 68, 44, 170, 36);
    du.place(removePlan, 243, 44, 65, 14);

    auto* fromLabel = new QLabel(QStringLiteral("Wochenplan &ab:"), personPage);
    planFrom_ = new DateField(QStringLiteral("planFrom"), kDateFormat, personPage);
    fromLabel->setBuddy(planFrom_);
    du.place(fromLabel, 7, 86);
    du.place(planFrom_, 68, 84, 60, 14);
    // Weekday fields sit 43 units apart: for d = 2 the label is at x 93 and its field at x 105.
    for (int d = 0; d < worktime::Weekdays::kCount; ++d) {
        auto* label = new QLabel(worktime::Weekdays::Short(d), personPage);
        auto* edit = new QLineEdit(personPage);
        edit->setObjectName(QStringLiteral("plan") + worktime::Weekdays::Short(d));
        edit->setToolTip(QStringLiteral("Sollstunden als H:MM, z.B. 8:00"));
        du.place(label, 7 + d * 43, 105);
        du.place(edit, 19 + d * 43, 103, 28, 14);
        days_[static_cast<std::size_t>(d)] = edit;
    }
    auto* balanceLabel = new QLabel(QStringLiteral("Anfangs&saldo:"), personPage);
    balance_ = new QLineEdit(personPage);
    balance_->setObjectName(QStringLiteral("balance"));
    balance_->setToolTip(QStringLiteral("Saldo als H:MM, negativ mit Minus, z.B. -4:15; leer: keiner"));
    balanceLabel->setBuddy(balance_);
    auto* balanceDayLabel = new QLabel(QStringLiteral("zu Beginn des"), personPage);
    balanceDay_ = new DateField(QStringLiteral("balanceDay"), kDateFormat, personPage);
    du.place(balanceLabel, 7, 125);
    du.place(balance_, 68, 123, 40, 14);
    du.place(balanceDayLabel, 115, 125);
    du.place(balanceDay_, 168, 123, 60, 14);
    auto* numberLabel = new QLabel(QStringLiteral("Pe&rsonalnummer:"), personPage);
    personnelNumber_ = new QLineEdit(personPage);
    personnelNumber_->setObjectName(QStringLiteral("personnelNumber"));
    personnelNumber_->setToolTip(QStringLiteral("Nummer der Person in der Lohnabrechnung, 1 bis 5 Ziffern; leer: keine"));
    numberLabel->setBuddy(personnelNumber_);
    auto* centreLabel = new QLabel(QStringLiteral("&Kostenstelle:"), personPage);
    costCentre_ = new QLineEdit(personPage);
    costCentre_->setObjectName(QStringLiteral("costCentre"));
    costCentre_->setToolTip(QStringLiteral("Bis zu 8 Buchstaben oder Ziffern; leer: keine"));
    centreLabel->setBuddy(costCentre_);
    // "Personalnummer:" is the longest label of the page: its field a little further right.
    du.place(numberLabel, 7, 144);
    du.place(personnelNumber_, 74, 142, 36, 14);
    du.place(centreLabel, 115, 144);
    du.place(costCentre_, 168, 142, 60, 14);

    auto* landLabel = new QLabel(QStringLiteral("&Bundesland:"), archivePage);
    land_ = new QComboBox(archivePage);
    land_->setObjectName(QStringLiteral("land"));
    // The first item carries an empty code; a stored land that is empty or not in the list makes
    // findData return -1, and std::max turns that into this item.
    land_->addItem(QStringLiteral("keins (nur bundesweite Feiertage)"), QString());
    for (const QString& code : worktime::PublicHolidays::Lands())
        land_->addItem(worktime::PublicHolidays::LandName(code), code);
    landLabel->setBuddy(land_);
    du.place(landLabel, 7, 10);
    du.place(land_, 68, 8, 140, 14);
    auto* officeLabel = new QLabel(QStringLiteral("B&üro:"), archivePage);
    office_ = new QLineEdit(archivePage);
    office_->setObjectName(QStringLiteral("office"));
    officeLabel->setBuddy(office_);
    du.place(officeLabel, 7, 29);
    du.place(office_, 68, 27, 240, 14);
    auto* holidaysLabel = new QLabel(QStringLiteral("Betriebs&ferien:"), archivePage);
    holidays_ = new QListWidget(archivePage);
    holidays_->setObjectName(QStringLiteral("companyHolidays"));
    holidaysLabel->setBuddy(holidays_);
    holidayDay_ = new DateField(QStringLiteral("holidayDay"), kDateFormat, archivePage);
    // A new company holiday starts at today's date.
    holidayDay_->setDate(today);
    holidayName_ = new QLineEdit(archivePage);
    holidayName_->setObjectName(QStringLiteral("holidayName"));
    holidayName_->setPlaceholderText(QStringLiteral("Name des Tages"));
    // Enter in the name adds the day, as "Hinzufügen" does, instead of closing the dialog.
    holidayName_->installEventFilter(this);
    auto* add = new QPushButton(QStringLiteral("&Hinzufügen"), archivePage);
    add->setObjectName(QStringLiteral("addHoliday"));
    add->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("&Entfernen"), archivePage);
    remove->setObjectName(QStringLiteral("removeHoliday"));
    remove->setAutoDefault(false);
    du.place(holidaysLabel, 7, 48);
    du.place(holidays_, 68, 46, 120, 50);
    du.place(holidayDay_, 193, 46, 60, 14);
    du.place(holidayName_, 193, 63, 115, 14);
    du.place(add, 193, 81, 55, 14);
    du.place(remove, 253, 81, 55, 14);

    const auto [ok, cancel] = docview::AddOkCancel(this);
    du.place(ok, 213, 186, 50, 14);
    du.place(cancel, 273, 186, 50, 14);

    connect(add, &QPushButton::clicked, this, &TargetTimeDialog::addHoliday);
    connect(remove, &QPushButton::clicked, this, &TargetTimeDialog::removeHoliday);
    connect(removePlan, &QPushButton::clicked, this, &TargetTimeDialog::removePlan);
    // Changing the person goes through showPerson, which first keeps what was entered for the
    // previous one.
    connect(person_, &QComboBox::currentIndexChanged, this, &TargetTimeDialog::showPerson);
    connect(plans_, &QListWidget::currentRowChanged, this, [this](int row) {
        // showing_ ignores the row changes that refilling the list causes, and no shown person
        // means no fields to fill; rows beyond the person's plans are ignored too.
        if (showing_ || !shown_ || row < 0)
            return;
        const std::vector<archive::WeekPlan>& plans = edited_[*shown_].plans;
        if (static_cast<std::size_t>(row) < plans.size())
            showPlan(&plans[static_cast<std::size_t>(row)]);
    });

    // The reads stop at the first failure and only its error is shown; the maps not yet read stay
    // empty and the dialog still opens with them.
    archive::WorktimeBook book(archive_);
    QString land, office, error;
    if (!book.setting(QStringLiteral("land"), &land, &error) || !book.setting(QStringLiteral("office"), &office, &error) ||
        !book.companyHolidays(&storedHolidays_, &error) || !book.plans(&storedPlans_, &error) ||
        !book.openingBalances(&storedBalances_, &error) || !archive_.names(&names_, &error) ||
        !archive::PayrollSettings(archive_).persons(&storedPayroll_, &error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
    land_->setCurrentIndex(std::max(0, land_->findData(land)));
    office_->setText(office);
    // Items read here get no kDayRole + 1, so store() takes their names from storedHolidays_.
    for (const auto& [day, name] : storedHolidays_) {
        auto* item = new QListWidgetItem(holidayText(day, name), holidays_);
        item->setData(kDayRole, day);
    }
    // Fills the person page for the preselected person, or for the first when none was chosen.
    showPerson();
}

TargetTimeDialog::PersonFields TargetTimeDialog::read(std::int32_t ident) const
{
    // Missing entries leave the fields empty: a person without a stored name, plan, balance or
    // payroll numbers shows blanks.
    PersonFields fields;
    if (const auto name = names_.find(ident); name != names_.end())
        fields.name = name->second;
    if (const auto plans = storedPlans_.find(ident); plans != storedPlans_.end())
        fields.plans = plans->second;
    // The latest plan is shown; a new first day makes it a new plan from then on.
    const bool has = !fields.plans.empty();
    fields.planFrom = has ? fields.plans.back().validFrom : QDate(today_.year(), today_.month(), 1);
    for (std::size_t d = 0; d < 7; ++d)
        fields.days[d] = has ? worktime::Hours::Text(fields.plans.back().seconds[d]) : QString();
    const auto balance = storedBalances_.find(ident);
    fields.balance = balance != storedBalances_.end() ? worktime::Hours::Text(balance->second.seconds) : QString();
    // Without a stored balance its day defaults to the plan's first day.
    fields.balanceDay = balance != storedBalances_.end() ? balance->second.day : fields.planFrom;
    if (const auto payroll = storedPayroll_.find(ident); payroll != storedPayroll_.end()) {
        fields.personnelNumber = payroll->second.personnelNumber;
        fields.costCentre = payroll->second.costCentre;
    }
    return fields;
}

void TargetTimeDialog::keepShown()
{
    // Nothing to keep when no person is shown. Plans and removed are not taken from widgets; only
    // removePlan changes them.
    if (!shown_)
        return;
    PersonFields& fields = edited_[*shown_];
    fields.name = name_->text();
    fields.planFrom = planFrom_->date();
    for (std::size_t d = 0; d < 7; ++d)
        fields.days[d] = days_[d]->text();
    fields.balance = balance_->text();
    fields.balanceDay = balanceDay_->date();
    fields.personnelNumber = personnelNumber_->text();
    fields.costCentre = costCentre_->text();
}

void TargetTimeDialog::showPerson()
{
    keepShown();
    // shown_ is cleared while the widgets are filled, so the plan list's row changes are ignored
    // and a failure leaves no half-shown person to keep.
    shown_.reset();
    if (person_->count() == 0)
        return;
    const std::int32_t ident = person_->currentData().toInt();
    if (!edited_.count(ident))
        stored_[ident] = edited_[ident] = read(ident);
    const PersonFields& fields = edited_[ident];
    name_->setText(fields.name);
    planFrom_->setDate(fields.planFrom);
    for (std::size_t d = 0; d < 7; ++d)
        days_[d]->setText(fields.days[d]);
    balance_->setText(fields.balance);
    balanceDay_->setDate(fields.balanceDay);
    personnelNumber_->setText(fields.personnelNumber);
    costCentre_->setText(fields.costCentre);
    showPlans(fields);
    shown_ = ident;
}

void TargetTimeDialog::showPlans(const PersonFields& fields)
{
    // Clearing and refilling the list changes its current row; showing_ keeps that from
    // overwriting the plan fields.
    showing_ = true;
    plans_->clear();
    for (const archive::WeekPlan& plan : fields.plans)
        plans_->addItem(planText(plan));
    showing_ = false;
}

void TargetTimeDialog::showPlan(const archive::WeekPlan* plan)
{
    // A null plan shows empty days from the first of today's month, as read() does for a person
    // without plans.
    planFrom_->setDate(plan ? plan->validFrom : QDate(today_.year(), today_.month(), 1));
    for (std::size_t d = 0; d < 7; ++d)
        days_[d]->setText(plan ? worktime::Hours::Text(plan->seconds[d]) : QString());
}

void TargetTimeDialog::removePlan()
{
    const int row = plans_->currentRow();
    if (!shown_ || row < 0) {
        docview::ShowMessage(this, QStringLiteral("Bitte den Plan, der entfernt werden soll, in der Liste wählen."),
                             docview::MessageIcon::Exclamation);
        return;
    }
    // The entered fields are kept first, since showPlan below overwrites them.
    keepShown();
    PersonFields& fields = edited_[*shown_];
    // The list was built from fields.plans in order, so the row indexes that vector.
    const auto plan = fields.plans.begin() + row;
    // The plan's first day is remembered so that storePerson removes it from the archive before it
    // sets any plan.
    fields.removed.insert(plan->validFrom);
    fields.plans.erase(plan);
    showPlans(fields);
    // The fields showed the removed plan or another; the latest that stays is shown, so that
    // OK does not set the removed one again.
    showPlan(fields.plans.empty() ? nullptr : &fields.plans.back());
}

bool TargetTimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == holidayName_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addHoliday();
            // Consuming the key keeps Enter from reaching the dialog and triggering its default
            // button.
            return true;
        }
    }
    return docview::Dialog::eventFilter(watched, event);
}

void TargetTimeDialog::addHoliday()
{
    const QString name = holidayName_->text().trimmed();
    // A name of only spaces is refused as well.
    if (name.isEmpty()) {
        docview::ShowMessage(this, QStringLiteral("Bitte einen Namen für den Tag eingeben."),
                             docview::MessageIcon::Exclamation);
        return;
    }
    const QDate day = holidayDay_->date();
    // An item already listed for the same day is replaced; i-- keeps the index on the item that
    // moved up after takeItem.
    for (int i = 0; i < holidays_->count(); ++i)
        if (holidays_->item(i)->data(kDayRole).toDate() == day)
            delete holidays_->takeItem(i--);
    auto* item = new QListWidgetItem(holidayText(day, name), holidays_);
    item->setData(kDayRole, day);
    // The trimmed name is kept in its own role, since the item's text also holds the date.
    item->setData(kDayRole + 1, name);
    // sortItems orders by the items' text.
    holidays_->sortItems();
    holidayName_->clear();
}

void TargetTimeDialog::removeHoliday()
{
    // Deleting an item takes it out of the list; store() then finds its day missing and removes it
    // from the archive.
    for (QListWidgetItem* item : holidays_->selectedItems())
        delete item;
}

bool TargetTimeDialog::storePerson(archive::WorktimeBook& book, std::int32_t ident, const PersonFields& fields,
                                   QString* error)
{
    // Each part is compared with the values as read and written only when it differs. A failure
    // returns at once, so parts already written stay written.
    const PersonFields& stored = stored_[ident];
    // Payroll's numbers first: a refused one leaves the person as it was.
    const archive::PayrollPerson payroll{fields.personnelNumber.trimmed(), fields.costCentre.trimmed()};
    if (payroll != archive::PayrollPerson{stored.personnelNumber, stored.costCentre} &&
        !archive::PayrollSettings(archive_).setPerson(ident, payroll, error))
        return false;
    if (fields.name.trimmed() != stored.name && !archive_.setName(ident, fields.name.trimmed(), error))
        return false;
    // Removals come before setPlan, so a plan removed and entered again with the same first day is
    // written anew.
    for (const QDate& from : fields.removed)
        if (!book.removePlan(ident, from, error))
            return false;
    // Days left empty within a plan keep 0 seconds from the value-initialised array.
    archive::WeekPlan plan{fields.planFrom, {}};
    bool any = false;
    for (std::size_t d = 0; d < 7; ++d) {
        const QString text = fields.days[d].trimmed();
        any = any || !text.isEmpty();
        // Negative hours are refused for a plan, while the opening balance below accepts them.
        if (!text.isEmpty() && (!worktime::Hours::Parse(text, &plan.seconds[d]) || plan.seconds[d] < 0)) {
            *error = QStringLiteral("Sollzeit %1 \"%2\" ist keine Zeit wie 8:00.")
                         .arg(worktime::Weekdays::Short(static_cast<int>(d)), text);
            return false;
        }
    }
    const auto same = std::find_if(fields.plans.begin(), fields.plans.end(),
                                   [&](const archive::WeekPlan& p) { return p.validFrom == plan.validFrom; });
    // All days empty and no stored plan with that first day means no plan is entered; nothing is
    // written.
    if (!any && same != fields.plans.end()) {
        *error = QStringLiteral("Alle Tage des Plans ab %1 sind leer. Ein Plan wird entfernt, indem er in der Liste "
                                "gewählt und \"Plan entfernen\" gedrückt wird; 0:00 an einem Tag heißt: nichts geschuldet.")
                     .arg(plan.validFrom.toString(kDateFormat));
        return false;
    }
    // A plan is written only when its first day is new or one of its days differs from the stored
    // plan.
    if (any && (same == fields.plans.end() || *same != plan) && !book.setPlan(ident, plan, error))
        return false;
    const QString balance = fields.balance.trimmed();
    std::int64_t seconds = 0;
    if (!balance.isEmpty() && !worktime::Hours::Parse(balance, &seconds)) {
        *error = QStringLiteral("Anfangssaldo \"%1\" ist keine Zeit wie 12:30 oder -4:15.").arg(balance);
        return false;
    }
    if (balance.isEmpty() && !stored.balance.isEmpty()) {
        *error = QStringLiteral("Ein Anfangssaldo lässt sich nicht entfernen; für keinen Saldo bitte 0:00 eingeben.");
        return false;
    }
    // The balance is compared as text, so the same amount written differently is written again.
    if (!balance.isEmpty() && (balance != stored.balance || fields.balanceDay != stored.balanceDay) &&
        !book.setOpeningBalance(ident, {fields.balanceDay, seconds}, error))
        return false;
    return true;
}

bool TargetTimeDialog::store(QString* error)
{
    archive::WorktimeBook book(archive_);
    // Keeps what the widgets show for the current person, which edited_ does not yet hold.
    keepShown();
    for (const auto& [ident, fields] : edited_) {
        // Persons never shown are not in edited_, and unchanged ones are skipped.
        if (fields == stored_[ident])
            continue;
        if (!storePerson(book, ident, fields, error)) {
            // The person whose value was refused is shown, with what was entered for it.
            pages_->setCurrentIndex(0);
            // Selecting the person runs showPerson, which keeps the entries of the person shown so
            // far and shows the refused person's entries from edited_.
            if (const int index = person_->findData(ident); index >= 0 && index != person_->currentIndex())
                person_->setCurrentIndex(index);
            return false;
        }
        // Stored: what the archive now holds is what the fields show.
        if (!book.plans(&storedPlans_, error) || !book.openingBalances(&storedBalances_, error) ||
            !archive_.names(&names_, error) || !archive::PayrollSettings(archive_).persons(&storedPayroll_, error))
            return false;
        stored_[ident] = read(ident);
        // A person not shown is reset to the archive's values. For the shown one, the widgets
        // still hold what was typed, so those entries are kept, with plans from the archive, no
        // pending removals and trimmed text. stored_ then equals edited_, and a later OK writes
        // that person only if changed again.
        if (shown_ != ident)
            edited_[ident] = stored_[ident];
        else {
            edited_[ident].plans = stored_[ident].plans;
            edited_[ident].removed.clear();
            edited_[ident].name = edited_[ident].name.trimmed();
            edited_[ident].personnelNumber = edited_[ident].personnelNumber.trimmed();
            edited_[ident].costCentre = edited_[ident].costCentre.trimmed();
            stored_[ident] = edited_[ident];
        }
    }
    // Land and office are written on every successful OK, changed or not.
    if (!book.setSetting(QStringLiteral("land"), land_->currentData().toString(), error) ||
        !book.setSetting(QStringLiteral("office"), office_->text().trimmed(), error))
        return false;
    std::map<QDate, QString> shown;
    for (int i = 0; i < holidays_->count(); ++i) {
        const QListWidgetItem* item = holidays_->item(i);
        const QDate day = item->data(kDayRole).toDate();
        const QVariant added = item->data(kDayRole + 1);
        // Items added here carry their name; items read from the archive take theirs from
        // storedHolidays_.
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
    // The list now matches the archive, so a repeated store() writes only later holiday changes.
    storedHolidays_ = shown;
    // Pages store after everything else, in the order addPage added them; a refusing page is
    // brought to the front.
    for (SettingsPage* page : settingsPages_)
        if (!page->store(book, error)) {
            pages_->setCurrentWidget(page);
            return false;
        }
    return true;
}

void TargetTimeDialog::addPage(SettingsPage* page, const QString& title)
{
    // QTabWidget reparents the page, so the dialog's widget tree deletes it.
    pages_->addTab(page, title);
    settingsPages_.push_back(page);
}

void TargetTimeDialog::accept()
{
    QString error;
    // The dialog closes only when everything was stored; otherwise the error is shown and it stays
    // open.
    if (!store(&error)) {
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
        return;
    }
    docview::Dialog::accept();
}

} // namespace archivewindow
