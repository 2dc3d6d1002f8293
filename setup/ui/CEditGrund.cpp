/*
 * Builds the basic-settings page from two check boxes, a two-button storage-method choice and two
 * numeric rows generated from a small table, then fills them from the values. exchange runs over
 * the same controls in both directions. On save, each numeric field is range-checked right after
 * it is read, and a refusal returns at once.
 */
#include "setup/ui/CEditGrund.h"

#include "docview/DataExchange.h"
#include "docview/DialogUnits.h"
#include "setup/core/SetupEditValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace hlmini {

CEditGrund::CEditGrund(SetupEditValues& values, QWidget* parent)
    : QWidget(parent), values_(values)
{
    setWindowTitle(QStringLiteral("Grundeinstellung"));
    const docview::DialogUnits du(font());
    setFixedSize(du.x(340), du.y(220));

    battery_ = new QCheckBox(QStringLiteral("Batteriebetrieb freigegeben"), this);
    battery_->setObjectName(QStringLiteral("1001"));
    du.place(battery_, 40, 15, 115, 10);
    acoustic_ = new QCheckBox(QStringLiteral("akustische Meldungen"), this);
    acoustic_->setObjectName(QStringLiteral("1002"));
    du.place(acoustic_, 40, 35, 110, 8);

    // The group box only frames the choice; the radio buttons are children of the page placed over
    // it, and their exclusivity comes from the QButtonGroup.
    auto* method = new QGroupBox(QStringLiteral("Speichermethode"), this);
    du.place(method, 185, 10, 105, 50);
    eventRecording_ = new QRadioButton(QStringLiteral("Ereignisaufzeichnung"), this);
    eventRecording_->setObjectName(QStringLiteral("1024"));
    du.place(eventRecording_, 195, 25, 83, 10);
    dailyStatistics_ = new QRadioButton(QStringLiteral("Tagesstatistik"), this);
    dailyStatistics_->setObjectName(QStringLiteral("1038"));
    du.place(dailyStatistics_, 195, 40, 59, 10);
    // Exclusive within the group, but "none selected" stays possible until a click.
    auto* group = new QButtonGroup(this);
    group->addButton(eventRecording_, 0);
    group->addButton(dailyStatistics_, 1);

    // Each row yields a caption, the field, a unit label and a range label below the field, and
    // the new field is written back through row.edit.
    const struct {
        QLineEdit** edit;
        const char* id;
        const char* caption;
        int y;
    } rows[] = {
        {&switchOff_, "1010", "Automatisches Ausschalten nach", 95},
        {&blink_, "1011", "Blinkdauer nach einer Bedienung", 135},
    };
    for (const auto& row : rows) {
        auto* caption = new QLabel(QString::fromUtf8(row.caption), this);
        du.place(caption, 45, row.y + 2, 105, 8, docview::DialogUnits::Grow::Leftwards);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(row.id));
        du.place(edit, 157, row.y, 30, 14);
        du.place(new QLabel(QStringLiteral("Sec."), this), 191, row.y + 2, 16, 8);
        du.place(new QLabel(QStringLiteral("0...65000"), this), 157, row.y + 16, 31, 8);
        caption->setBuddy(edit);
        *row.edit = edit;
    }

    exchange(false);
}

bool CEditGrund::exchange(bool save)
{
    using docview::CheckRange;
    using docview::ExchangeInt;
    // Blink duration goes first, so a bad value there stops the exchange before acoustic messages,
    // battery, switch-off and storage method are stored.
    if (!ExchangeInt(blink_, &values_.blinkDuration, save) ||
        (save && !CheckRange(blink_, values_.blinkDuration, 0, 65000)))
        return false;
    docview::ExchangeCheck(acoustic_, &values_.acousticMessages, save);
    docview::ExchangeCheck(battery_, &values_.batteryEnabled, save);
    if (!ExchangeInt(switchOff_, &values_.switchOff, save) ||
        (save && !CheckRange(switchOff_, values_.switchOff, 0, 65000)))
        return false;
    if (save) {
        // With neither button checked, save stores -1, so a page on which no method was ever
        // chosen keeps that state.
        values_.storageMethod = eventRecording_->isChecked() ? 0 : dailyStatistics_->isChecked() ? 1 : -1;
    } else {
        eventRecording_->setChecked(values_.storageMethod == 0);
        dailyStatistics_->setChecked(values_.storageMethod == 1);
    }
    return true;
}

} // namespace hlmini
