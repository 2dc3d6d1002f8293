/*
 * Builds one line edit per setting from WorktimeRules' settings list, filled from the archive's
 * book or, when that cannot be loaded, from the default-constructed rules used as the law's
 * values. The numeric settings fill two columns of seven rows in list order, and the text setting
 * sits below them across the page. On OK, store() writes back only the fields whose trimmed text
 * differs from read_, which holds each field's text as last shown or stored.
 */
#include "archivewindow/WorkingTimeActPage.h"

#include "docview/DialogUnits.h"
#include "worktime/WorktimeRules.h"

#include <QLabel>
#include <QLineEdit>

namespace archivewindow {

WorkingTimeActPage::WorkingTimeActPage(archive::Archive& archive, QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("workingTimeActPage"));
    const docview::DialogUnits du(font());
    worktime::WorktimeRules rules;
    QString error;
    archive::WorktimeBook book(archive);
    // A value the book cannot give shows the law's; the field says why.
    const bool loaded = worktime::WorktimeRules::Load(book, &rules, &error);
    const worktime::WorktimeRules law;
    const auto& settings = worktime::WorktimeRules::Settings();
    // Two columns of short values, the reason for Sunday work across the page below them.
    const int rows = 7;
    int index = 0;
    for (const worktime::WorktimeRules::Setting& s : settings) {
        auto* label = new QLabel(s.label + QLatin1Char(':'), this);
        // When Load fails, every field takes the law's text, not just the settings the book could
        // not give.
        auto* edit = new QLineEdit(loaded ? rules.text(s.name) : law.text(s.name), this);
        edit->setObjectName(s.name);
        label->setBuddy(edit);
        if (s.kind == worktime::WorktimeRules::Kind::Text) {
            edit->setPlaceholderText(QStringLiteral("leer: Arbeit an Sonn- und Feiertagen wird markiert"));
            edit->setToolTip(QStringLiteral("Warum der Betrieb an Sonn- und Feiertagen arbeiten darf (§ 10 ArbZG)"));
            // Placed below all seven rows of 17 units: the label at y 8 + 7·17 + 6 = 133, clear of
            // the last row's label at 8 + 6·17 = 110.
            du.place(label, 7, 8 + rows * 17 + 6);
            du.place(edit, 110, 6 + rows * 17 + 6, 190, 14);
        } else {
            edit->setPlaceholderText(law.text(s.name));
            edit->setToolTip(s.kind == worktime::WorktimeRules::Kind::Duration
                                 ? QStringLiteral("Dauer als H:MM; leer: %1 wie im Gesetz").arg(law.text(s.name))
                                 : QStringLiteral("Ganze Zahl; leer: %1 wie im Gesetz").arg(law.text(s.name)));
            // Indices 0 to 6 fill column 0 and 7 to 13 fill column 1; index 8, for example, lands
            // in column 1, row 1, with its label at x 157 and its edit at x 270.
            const int column = index / rows, row = index % rows;
            du.place(label, 7 + column * 150, 8 + row * 17);
            du.place(edit, 110 + column * 160, 6 + row * 17, 30, 14);
            ++index;
        }
        // The load error replaces the tooltip set above, so each field shows why it holds the
        // law's value.
        if (!loaded)
            edit->setToolTip(error);
        fields_[s.name] = edit;
        read_[s.name] = edit->text();
    }
}

bool WorkingTimeActPage::store(archive::WorktimeBook& book, QString* error)
{
    for (const worktime::WorktimeRules::Setting& s : worktime::WorktimeRules::Settings()) {
        QLineEdit* edit = fields_.at(s.name);
        // Compared trimmed, so added blanks alone store nothing, while an emptied field does
        // differ and goes to Store.
        if (edit->text().trimmed() == read_.at(s.name).trimmed())
            continue;
        // Stops at the first setting that fails: the settings before it are already stored, the
        // failing field gets the focus, and its label prefixes the error.
        if (!worktime::WorktimeRules::Store(book, s.name, edit->text(), error)) {
            *error = QStringLiteral("Arbeitszeitgesetz, \"%1\": %2").arg(s.label, *error);
            edit->setFocus();
            return false;
        }
        // Updated only after a successful store, so a later store() compares against what was last
        // written.
        read_[s.name] = edit->text();
    }
    return true;
}

} // namespace archivewindow
