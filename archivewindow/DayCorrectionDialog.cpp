/*
 * Shows one person's day in two lists, the rows as recorded and the rows as counted after
 * corrections, and adds corrections to it. Choosing a recorded row copies its start, end and key
 * into the fields below. Each button builds an `archive::Correction` of its kind from the chosen
 * row and the fields, and stores it with `Corrections::Add`. After a stored correction the lists
 * are filled again and `changed_` is set, so the caller knows to refresh.
 */
#include "archivewindow/DayCorrectionDialog.h"

#include "archive/CorrectedRows.h"
#include "archive/Corrections.h"
#include "records/DataImage.h"

#include "docview/DialogUnits.h"
#include "docview/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace archivewindow {

namespace {

// A row as the lists show it: "16:29:00  F02 Taste 2  63:31" or "16:45:00  Aus".
QString rowText(const archive::ArchiveRecord& r)
{
    QByteArray clock;
    r.start.appendClock(&clock);
    // Codes 1 to 20 are keys. Any other code is shown as "Aus" for `kStateAus` and otherwise as
    // its status number.
    if (r.code < 1 || r.code > 20)
        return QString::fromLatin1(clock) + QStringLiteral("  ") +
               (r.code == records::DataImage::kStateAus ? QStringLiteral("Aus") : QStringLiteral("Status %1").arg(r.code));
    // The duration is hours and minutes, and the hours do not wrap. For example, 3811 s gives
    // 3811/3600 = 1 and 3811%3600/60 = 3, shown as "1:03". An open row shows "läuft" instead.
    const QString duration = r.open ? QStringLiteral("läuft")
                                    : QStringLiteral("%1:%2").arg(r.duration / 3600).arg(r.duration % 3600 / 60, 2, 10,
                                                                                         QLatin1Char('0'));
    return QStringLiteral("%1  F%2 %3  %4").arg(QString::fromLatin1(clock)).arg(r.code, 2, 10, QLatin1Char('0')).arg(r.name, duration);
}

} // namespace

DayCorrectionDialog::DayCorrectionDialog(archive::Archive& archive, std::int32_t ident, QDate day, QWidget* parent)
    : docview::Dialog(parent), archive_(archive), ident_(ident), day_(day)
{
    setWindowTitle(QStringLiteral("Tag %1, Ident-Nummer %2").arg(day.toString(QStringLiteral("dd.MM.yyyy"))).arg(ident));
    auto* recordedLabel = new QLabel(QStringLiteral("&Aufgezeichnet:"), this);
    recorded_ = new QListWidget(this);
    recorded_->setObjectName(QStringLiteral("recorded"));
    recordedLabel->setBuddy(recorded_);
    auto* correctedLabel = new QLabel(QStringLiteral("Gezählt (korrigiert):"), this);
    corrected_ = new QListWidget(this);
    corrected_->setObjectName(QStringLiteral("corrected"));
    // The lambda creates a label and its "HH:mm" time field. It returns the label through the
    // out-parameter so the label can be placed below.
    const auto timeField = [this](const QString& label, const QString& name, QLabel** labelled) {
        *labelled = new QLabel(label, this);
        auto* field = new QTimeEdit(this);
        field->setObjectName(name);
        field->setDisplayFormat(QStringLiteral("HH:mm"));
        (*labelled)->setBuddy(field);
        return field;
    };
    QLabel* startLabel = nullptr;
    QLabel* endLabel = nullptr;
    start_ = timeField(QStringLiteral("&Beginn:"), QStringLiteral("start"), &startLabel);
    end_ = timeField(QStringLiteral("&Ende:"), QStringLiteral("end"), &endLabel);
    auto* keyLabel = new QLabel(QStringLiteral("&Taste:"), this);
    key_ = new QSpinBox(this);
    key_->setObjectName(QStringLiteral("key"));
    // The range matches the codes that `rowText` and `fill` treat as keys.
    key_->setRange(1, 20);
    keyLabel->setBuddy(key_);
    auto* reasonLabel = new QLabel(QStringLiteral("&Grund:"), this);
    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("reason"));
    reasonLabel->setBuddy(reason_);

    // Each button passes its kind as an int to `correct`. The buttons are placed 54 dialog units
    // apart from x = 7.
    const struct {
        const char* name;
        const char* text;
        archive::Correction::Kind kind;
    } buttons[] = {
        {"endPeriod", "Ende &setzen", archive::Correction::Kind::End},
        {"addPeriod", "&Hinzufügen", archive::Correction::Kind::Add},
        {"changePeriod", "Ä&ndern", archive::Correction::Kind::Change},
        {"removePeriod", "&Herausnehmen", archive::Correction::Kind::Remove},
        {"acknowledgeDay", "Ge&prüft", archive::Correction::Kind::Acknowledge},
    };
    const docview::DialogUnits du(font());
    setFixedSize(du.x(330), du.y(200));
    du.place(recordedLabel, 7, 7);
    du.place(recorded_, 7, 17, 150, 100);
    du.place(correctedLabel, 165, 7);
    du.place(corrected_, 165, 17, 158, 100);
    du.place(startLabel, 7, 126);
    du.place(start_, 40, 124, 40, 14);
    du.place(endLabel, 88, 126);
    du.place(end_, 115, 124, 40, 14);
    du.place(keyLabel, 165, 126);
    du.place(key_, 195, 124, 30, 14);
    du.place(reasonLabel, 7, 146);
    du.place(reason_, 40, 144, 283, 14);
    int x = 7;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        connect(button, &QPushButton::clicked, this, [this, kind = b.kind] { correct(static_cast<int>(kind)); });
        du.place(button, x, 166, 50, 14);
        x += 54;
    }
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    du.place(close, 273, 183, 50, 14);
    connect(recorded_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The chosen period's times, as a start for a change.
        const QVariant start = row >= 0 ? recorded_->item(row)->data(Qt::UserRole) : QVariant();
        if (!start.isValid())
            return;
        const QTime begin = QTime::fromMSecsSinceStartOfDay(start.toInt() * 1000);
        start_->setTime(begin);
        const QVariant duration = recorded_->item(row)->data(Qt::UserRole + 2);
        // The end is the start plus the duration taken modulo a day, so QTime wraps past midnight.
        // For example, 23:30 plus 3600 s gives 00:30. An open row has no duration and gets its end
        // equal to its start.
        end_->setTime(begin.addSecs(duration.isValid() ? static_cast<int>(duration.toLongLong() % 86400) : 0));
        key_->setValue(recorded_->item(row)->data(Qt::UserRole + 1).toInt());
    });
    fill();
}

void DayCorrectionDialog::fill()
{
    // Both lists are cleared first, so each call shows the archive as it stands now.
    recorded_->clear();
    corrected_->clear();
    archive::ArchiveFilter filter;
    filter.from = filter.to = day_;
    filter.ident = ident_;
    QString error;
    const bool read = archive_.each(filter, [&](const archive::ArchiveRecord& r) {
        auto* item = new QListWidgetItem(rowText(r), recorded_);
        // Only key rows passing `start.event()` carry their clock second, code and, when closed,
        // duration. All other rows cannot be selected, so they can never be a correction's target.
        if (r.code >= 1 && r.code <= 20 && r.start.event()) {
            item->setData(Qt::UserRole, r.start.clockSecond);
            item->setData(Qt::UserRole + 1, r.code);
            if (!r.open)
                item->setData(Qt::UserRole + 2, static_cast<qint64>(r.duration));
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
        return true;
    }, &error) && archive::CorrectedRows::Each(archive_, filter, [&](const archive::ArchiveRecord& r) {
        corrected_->addItem(rowText(r));
        return true;
    }, &error);
    if (!read)
        say(error);
}

void DayCorrectionDialog::say(const QString& error) { docview::ShowMessage(this, error, docview::MessageIcon::Exclamation); }

void DayCorrectionDialog::correct(int kind)
{
    archive::Correction c;
    c.kind = static_cast<archive::Correction::Kind>(kind);
    c.ident = ident_;
    c.day = day_;
    c.reason = reason_->text();
    const QListWidgetItem* chosen = recorded_->currentItem();
    // "Ende setzen", "Ändern" and "Herausnehmen" act on an existing period and need a chosen
    // recorded row. "Hinzufügen" and "Geprüft" do not.
    const bool namesPeriod = c.kind == archive::Correction::Kind::End || c.kind == archive::Correction::Kind::Change ||
                             c.kind == archive::Correction::Kind::Remove;
    if (namesPeriod) {
        if (!chosen || !chosen->data(Qt::UserRole).isValid()) {
            say(QStringLiteral("Bitte erst einen aufgezeichneten Zeitraum wählen."));
            return;
        }
        records::LocalDayCutter days;
        // The target is found again by the day and the row's clock second, turned into a stored
        // start through a `LocalDayCutter`. `targetCode` is the row's key.
        c.target = archive::StoredStart::Of(day_, chosen->data(Qt::UserRole).toInt(), &days);
        c.targetCode = chosen->data(Qt::UserRole + 1).toInt();
    }
    const QDateTime start(day_, start_->time());
    QDateTime end(day_, end_->time());
    // An end at or before the start is after midnight.
    const QDateTime from = namesPeriod && c.kind != archive::Correction::Kind::Change
                               ? QDateTime(day_, QTime::fromMSecsSinceStartOfDay(c.target.clockSecond * 1000))
                               : start;
    if (end <= from)
        end = end.addDays(1);
    switch (c.kind) {
    case archive::Correction::Kind::End:
        c.newEnd = end;
        break;
    case archive::Correction::Kind::Add:
        c.newStart = start;
        c.newEnd = end;
        c.newCode = key_->value();
        break;
    case archive::Correction::Kind::Change:
        c.newStart = start;
        c.newEnd = end;
        // The key is sent only when it differs from the period's own. A 0 sends no new key.
        c.newCode = key_->value() != c.targetCode ? key_->value() : 0;
        break;
    case archive::Correction::Kind::Remove:
    // These two carry only the ident, the day, the reason and, for Remove, the target.
    case archive::Correction::Kind::Acknowledge:
        break;
    }
    QString error;
    // When storing fails, `changed_` stays as it was and the fields are kept as typed, so the
    // correction can be tried again.
    if (!archive::Corrections::Add(archive_, &c, &error)) {
        say(error);
        return;
    }
    changed_ = true;
    reason_->clear();
    fill();
}

} // namespace archivewindow
