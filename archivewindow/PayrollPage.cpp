/*
 * Settings page for the payroll office's numbers and one wage type per payroll bucket. The
 * constructor makes one labelled field per entry of worktime::PayrollBuckets::All and keeps each
 * bucket with its field in wageTypes_. It fills the fields from archive::PayrollSettings, keeping
 * what it read in storedOffice_ and storedTypes_. store checks every field before writing
 * anything, then writes only the values that differ from the kept ones, updating those copies as
 * it goes.
 */
#include "archivewindow/PayrollPage.h"

#include "docview/DialogUnits.h"
#include "docview/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

namespace archivewindow {

namespace {

// The wage types in two columns: the buckets of time worked and absent, then the surcharges.
constexpr std::size_t kFirstColumnRows = 7;

// Refuses with `field` to be corrected shown first.
bool Refuse(QLineEdit* field)
{
    // The check has already set the caller's error; this only puts focus and selection on the
    // field for store to return false.
    field->setFocus();
    field->selectAll();
    return false;
}

} // namespace

PayrollPage::PayrollPage(archive::Archive& archive, QWidget* parent) : SettingsPage(parent), archive_(archive)
{
    setObjectName(QStringLiteral("payrollPage"));
    const docview::DialogUnits du(font());
    auto* adviserLabel = new QLabel(QStringLiteral("&Beraternummer:"), this);
    adviser_ = new QLineEdit(this);
    adviser_->setObjectName(QStringLiteral("adviser"));
    adviser_->setToolTip(QStringLiteral("Nummer des Steuerberaters bei der Lohnabrechnung, 4 bis 7 Ziffern; leer: keine"));
    adviserLabel->setBuddy(adviser_);
    auto* clientLabel = new QLabel(QStringLiteral("&Mandantennummer:"), this);
    client_ = new QLineEdit(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setToolTip(QStringLiteral("Nummer des Betriebs beim Steuerberater, 1 bis 5 Ziffern; leer: keine"));
    clientLabel->setBuddy(client_);
    du.place(adviserLabel, 7, 10);
    du.place(adviser_, 68, 8, 40, 14);
    du.place(clientLabel, 165, 10);
    du.place(client_, 240, 8, 30, 14);

    auto* heading = new QLabel(QStringLiteral("Lohnarten der Stundenkonten:"), this);
    du.place(heading, 7, 30);
    const std::vector<worktime::PayrollBucket>& buckets = worktime::PayrollBuckets::All();
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const worktime::PayrollBucket bucket = buckets[i];
        const bool first = i < kFirstColumnRows;
        const int x = first ? 7 : 165;
        // The first seven buckets go in the left column at x 7, the rest in the right at x 165, 16
        // units apart: i = 7 lands at the right's top, y 44, and i = 8 at y 60.
        const int y = 44 + static_cast<int>(first ? i : i - kFirstColumnRows) * 16;
        auto* label = new QLabel(worktime::PayrollBuckets::Name(bucket), this);
        auto* edit = new QLineEdit(this);
        // The object name joins wageType_ with the same bucket key the settings are stored under.
        edit->setObjectName(QStringLiteral("wageType_") + worktime::PayrollBuckets::Key(bucket));
        edit->setToolTip(QStringLiteral("Lohnart, 1 bis 4 Ziffern; leer: keine"));
        label->setBuddy(edit);
        du.place(label, x, y + 2);
        du.place(edit, x + 93, y, 30, 14);
        wageTypes_.emplace_back(bucket, edit);
    }

    archive::PayrollSettings settings(archive_);
    QString error;
    // A read error is shown, but the page is still built, with fields filled from the kept values
    // as the failed read left them.
    if (!settings.office(&storedOffice_, &error) || !settings.wageTypes(&storedTypes_, &error))
        docview::ShowMessage(this, error, docview::MessageIcon::Exclamation);
    adviser_->setText(storedOffice_.adviser);
    client_->setText(storedOffice_.client);
    for (const auto& [bucket, edit] : wageTypes_)
        if (const auto type = storedTypes_.find(worktime::PayrollBuckets::Key(bucket)); type != storedTypes_.end())
            edit->setText(type->second);
}

// Checks run adviser, client, then the wage types in bucket order; the first failure refuses with
// that field focused and nothing written.
bool PayrollPage::store(archive::WorktimeBook&, QString* error)
{
    const archive::PayrollOffice office{adviser_->text().trimmed(), client_->text().trimmed()};
    if (!archive::PayrollSettings::CheckAdviser(office.adviser, error))
        return Refuse(adviser_);
    if (!archive::PayrollSettings::CheckClient(office.client, error))
        return Refuse(client_);
    for (const auto& [bucket, edit] : wageTypes_)
        if (!archive::PayrollSettings::CheckWageType(edit->text().trimmed(), error)) {
            *error = QStringLiteral("%1 (Lohnart für %2)").arg(*error, worktime::PayrollBuckets::Name(bucket));
            return Refuse(edit);
        }

    archive::PayrollSettings settings(archive_);
    // The office is written only when it differs from the kept copy.
    if (office != storedOffice_ && !settings.setOffice(office, error))
        return false;
    storedOffice_ = office;
    for (const auto& [bucket, edit] : wageTypes_) {
        const QString key = worktime::PayrollBuckets::Key(bucket);
        const QString type = edit->text().trimmed();
        const auto stored = storedTypes_.find(key);
        // A bucket missing from storedTypes_ counts as an empty type, so an empty field for it
        // causes no write.
        if (type == (stored != storedTypes_.end() ? stored->second : QString()))
            continue;
        if (!settings.setWageType(key, type, error))
            return false;
        // The kept copy follows each successful write, so if a later write fails, another OK
        // writes only what still differs.
        storedTypes_[key] = type;
    }
    return true;
}

} // namespace archivewindow
