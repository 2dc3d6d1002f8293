/*
 * Turns correction kinds into the command word and the German list text, and back, and writes the
 * one-line description of what a correction changes. Word, FromWord and KindText all scan the same
 * table, so a kind needs a row there to have a word or a text.
 */
#include "archive/Correction.h"

#include <QStringList>

namespace archive {

namespace {

struct KindNames {
    Correction::Kind kind;
    const char* word;
    const char* text;
};
// A kind without a row here gets an empty string from Word and KindText, and its word is never
// accepted by FromWord.
constexpr KindNames kKinds[] = {
    {Correction::Kind::End, "end", "Ende gesetzt"},
    {Correction::Kind::Add, "add", "Zeitraum hinzugefügt"},
    {Correction::Kind::Change, "change", "Zeitraum geändert"},
    {Correction::Kind::Remove, "remove", "Zeitraum herausgenommen"},
    {Correction::Kind::Acknowledge, "acknowledge", "geprüft, bleibt so"},
};

// The code is padded to two digits: 2 gives "F02", 15 gives "F15".
QString key(int code) { return QStringLiteral("F%1").arg(code, 2, 10, QLatin1Char('0')); }

// Shows only the clock time when the moment falls on the reference day, otherwise date and time.
// An end after midnight therefore shows its date.
QString clock(const QDateTime& at, QDate day)
{
    return at.date() == day ? at.toString(QStringLiteral("HH:mm")) : at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

QString Correction::Word(Kind kind)
{
    for (const KindNames& k : kKinds)
        if (k.kind == kind)
            return QLatin1String(k.word);
    return {};
}

// On an unknown word *kind is left as it was.
bool Correction::FromWord(const QString& word, Kind* kind)
{
    for (const KindNames& k : kKinds)
        if (word == QLatin1String(k.word)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

QString Correction::KindText(Kind kind)
{
    for (const KindNames& k : kKinds)
        if (k.kind == kind)
            return QString::fromUtf8(k.text);
    return {};
}

QString Correction::changeText() const
{
    // The start clock of the period's row, cut to its first five characters.
    QByteArray start;
    target.appendClock(&start);
    const QString period = QStringLiteral("%1 ab %2 %3")
                               .arg(key(targetCode), day.toString(QStringLiteral("dd.MM.yyyy")),
                                    QString::fromLatin1(start.left(5)));
    switch (kind) {
    case Kind::End:
        return period + QStringLiteral(": Ende ") + clock(newEnd, day);
    case Kind::Add:
        // The end is compared with the added period's own start day, not with `day`.
        return QStringLiteral("%1 %2 bis %3 hinzugefügt")
            .arg(key(newCode), newStart.toString(QStringLiteral("dd.MM.yyyy HH:mm")), clock(newEnd, newStart.date()));
    case Kind::Change: {
        QStringList parts;
        // Only the values that are set appear. A change of the end alone gives "…: Ende 17:00".
        if (newStart.isValid())
            parts << QStringLiteral("Beginn ") + clock(newStart, day);
        if (newEnd.isValid())
            parts << QStringLiteral("Ende ") + clock(newEnd, day);
        if (newCode != 0)
            parts << QStringLiteral("Taste ") + key(newCode);
        return period + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    }
    case Kind::Remove:
        return period + QStringLiteral(": herausgenommen");
    case Kind::Acknowledge:
        return QStringLiteral("%1 geprüft").arg(day.toString(QStringLiteral("dd.MM.yyyy")));
    }
    return {};
}

} // namespace archive
