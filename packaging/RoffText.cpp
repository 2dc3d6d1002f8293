/*
 * Escapes plain text for roff and builds the tagged paragraphs that the man-page sections are made
 * of.
 */
#include "packaging/RoffText.h"

#include <QRegularExpression>
#include <QStringList>

namespace manpage::RoffText {

QString Escape(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\s*\\n\\s*"));
    // Whitespace around each line feed collapses to one blank before trimming, so "a \n  b"
    // becomes "a b". The check for a leading '.' or apostrophe then has only one line to guard.
    QString folded = QString(text).replace(lineBreak, QStringLiteral(" ")).trimmed();
    QString roff;
    roff.reserve(folded.size() + 8);
    for (const QChar c : folded) {
        if (c == QLatin1Char('\\'))
            roff += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            roff += QStringLiteral("\\-");
        else
            roff += c;
    }
    if (roff.startsWith(QLatin1Char('.')) || roff.startsWith(QLatin1Char('\'')))
        roff.prepend(QStringLiteral("\\&"));
    return roff;
}

QString Entry(const QString& tag, const QString& value, const QString& body)
{
    QStringList head;
    if (!tag.isEmpty())
        head << QStringLiteral("\\fB") + Escape(tag) + QStringLiteral("\\fR");
    if (!value.isEmpty())
        head << QStringLiteral("\\fI") + Escape(value) + QStringLiteral("\\fR");
    // An empty tag and an empty value still give the line after .TP, left blank.
    return QStringLiteral(".TP\n") + head.join(QLatin1Char(' ')) + QLatin1Char('\n') + Escape(body) + QLatin1Char('\n');
}

} // namespace manpage::RoffText
