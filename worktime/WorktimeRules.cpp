/*
 * Maps each setting name to one member of WorktimeRules through a pointer-to-member, so that
 * text(), set(), Load() and Store() can read or write any setting by its name. set() parses and
 * range-checks a value according to the kind of member it names. Load() starts from the defaults
 * and applies every non-empty value stored in the book. Store() checks a value against
 * default-constructed rules and stores an empty value when the result equals the default.
 */
#include "worktime/WorktimeRules.h"

#include "worktime/Hours.h"

#include <QStringList>

#include <map>

namespace worktime {

namespace {

// Key of a setting in the book: the name with "arbzg." in front.
QString stored(const QString& name) { return QStringLiteral("arbzg.") + name; }

// Where a setting's value lives in the rules.
struct Field {
    // A known name sets exactly one of the three member pointers, and set() picks how to parse by
    // which one is non-null; `most` matters only for counts.
    std::int64_t WorktimeRules::*duration = nullptr;
    int WorktimeRules::*count = nullptr;
    QString WorktimeRules::*text = nullptr;
    int most = 0; // the largest count allowed
};

// Built once; an unknown name yields a Field with all three pointers null, which known() rejects.
Field fieldOf(const QString& name)
{
    using R = WorktimeRules;
    static const std::map<QString, Field> fields{
        {QStringLiteral("pause-ab"), {&R::breakAfter}},
        {QStringLiteral("pause"), {&R::breakNeeded}},
        {QStringLiteral("lange-pause-ab"), {&R::longBreakAfter}},
        {QStringLiteral("lange-pause"), {&R::longBreakNeeded}},
        {QStringLiteral("kuerzeste-pause"), {&R::shortestBreak}},
        {QStringLiteral("am-stueck"), {&R::longestStretch}},
        {QStringLiteral("hoechstens"), {&R::maxWork}},
        {QStringLiteral("durchschnitt"), {&R::averageWork}},
        {QStringLiteral("durchschnitt-wochen"), {nullptr, &R::averageWeeks, nullptr, 52}},
        {QStringLiteral("ruhezeit"), {&R::minRest}},
        {QStringLiteral("ersatz-sonntag"), {nullptr, &R::sundayReplacementDays, nullptr, 366}},
        {QStringLiteral("ersatz-feiertag"), {nullptr, &R::holidayReplacementDays, nullptr, 366}},
        {QStringLiteral("freie-sonntage"), {nullptr, &R::freeSundays, nullptr, 53}},
        {QStringLiteral("sonntagsarbeit"), {nullptr, nullptr, &R::sundayWork}},
    };
    const auto found = fields.find(name);
    return found != fields.end() ? found->second : Field{};
}

bool known(const Field& f) { return f.duration || f.count || f.text; }

} // namespace

// Holds the same fourteen names as fieldOf's map, one for one, so every listed setting can be read
// and set.
const std::vector<WorktimeRules::Setting>& WorktimeRules::Settings()
{
    static const std::vector<Setting> settings{
        {QStringLiteral("pause-ab"), QStringLiteral("Pause bei Arbeit über"), Kind::Duration},
        {QStringLiteral("pause"), QStringLiteral("Pause mindestens"), Kind::Duration},
        {QStringLiteral("lange-pause-ab"), QStringLiteral("Längere Pause bei über"), Kind::Duration},
        {QStringLiteral("lange-pause"), QStringLiteral("Längere Pause mindestens"), Kind::Duration},
        {QStringLiteral("kuerzeste-pause"), QStringLiteral("Eine Pause zählt ab"), Kind::Duration},
        {QStringLiteral("am-stueck"), QStringLiteral("Am Stück höchstens"), Kind::Duration},
        {QStringLiteral("hoechstens"), QStringLiteral("Arbeit am Tag höchstens"), Kind::Duration},
        {QStringLiteral("durchschnitt"), QStringLiteral("Schnitt je Werktag höchstens"), Kind::Duration},
        {QStringLiteral("durchschnitt-wochen"), QStringLiteral("Schnitt über Wochen"), Kind::Count},
        {QStringLiteral("ruhezeit"), QStringLiteral("Ruhezeit mindestens"), Kind::Duration},
        {QStringLiteral("ersatz-sonntag"), QStringLiteral("Ersatzruhetag Sonntag, Tage"), Kind::Count},
        {QStringLiteral("ersatz-feiertag"), QStringLiteral("Ersatzruhetag Feiertag, Tage"), Kind::Count},
        {QStringLiteral("freie-sonntage"), QStringLiteral("Freie Sonntage im Jahr"), Kind::Count},
        {QStringLiteral("sonntagsarbeit"), QStringLiteral("Sonntagsarbeit erlaubt, weil"), Kind::Text},
    };
    return settings;
}

QString WorktimeRules::text(const QString& name) const
{
    const Field f = fieldOf(name);
    if (f.duration)
        return Hours::Text(this->*f.duration);
    if (f.count)
        return QString::number(this->*f.count);
    // An unknown name falls through to here and yields an empty string.
    return f.text ? this->*f.text : QString();
}

bool WorktimeRules::set(const QString& name, const QString& value, QString* error)
{
    const Field f = fieldOf(name);
    if (!known(f)) {
        *error = QStringLiteral("Eine Einstellung \"%1\" gibt es nicht; es gibt: %2.")
                     .arg(name, [] {
                         QStringList names;
                         for (const Setting& s : Settings())
                             names << s.name;
                         return names.join(QStringLiteral(", "));
                     }());
        return false;
    }
    const QString trimmed = value.trimmed();
    if (f.text) {
        this->*f.text = trimmed;
        return true;
    }
    if (f.duration) {
        std::int64_t seconds = 0;
        // Accepts 0 to 86400 seconds inclusive, so a full day is the largest duration.
        if (!Hours::Parse(trimmed, &seconds) || seconds < 0 || seconds > 24 * 3600) {
            *error = QStringLiteral("erwartet wird eine Dauer H:MM bis 24:00, z.B. 6:00, nicht \"%1\".").arg(trimmed);
            return false;
        }
        this->*f.duration = seconds;
        return true;
    }
    // Only count settings reach this point, since text and duration settings have already
    // returned; e.g. "53" for durchschnitt-wochen fails because its `most` is 52.
    bool ok = false;
    const int count = trimmed.toInt(&ok);
    if (!ok || count < 1 || count > f.most) {
        *error = QStringLiteral("erwartet wird eine ganze Zahl von 1 bis %1, nicht \"%2\".").arg(f.most).arg(trimmed);
        return false;
    }
    this->*f.count = count;
    return true;
}

bool WorktimeRules::Load(archive::WorktimeBook& book, WorktimeRules* rules, QString* error)
{
    *rules = WorktimeRules{};
    for (const Setting& s : Settings()) {
        QString value;
        if (!book.setting(stored(s.name), &value, error))
            return false;
        // An empty stored value means the default applies; for an invalid one, set()'s message is
        // wrapped so that it names the stored key.
        if (!value.isEmpty() && !rules->set(s.name, value, error)) {
            *error = QStringLiteral("Archiv: Die Einstellung %1 ist ungültig: %2").arg(stored(s.name), *error);
            return false;
        }
    }
    return true;
}

bool WorktimeRules::Store(archive::WorktimeBook& book, const QString& name, const QString& value, QString* error)
{
    // The default-constructed rules supply the default's text, and an empty or blank value is
    // replaced by it; for an unknown name the fallback is empty and set() refuses the name.
    WorktimeRules rules;
    const QString fallback = rules.text(name);
    if (!rules.set(name, value.trimmed().isEmpty() ? fallback : value, error))
        return false;
    // The default is no setting of its own: the listing shows what differs from the law.
    const QString text = rules.text(name);
    // The check compares the value as text() formats it after set(), not the raw input, so a value
    // equal to the default in another spelling also stores empty; e.g. "6:00" for pause-ab.
    return book.setSetting(stored(name), text == fallback ? QString() : text, error);
}

} // namespace worktime
