/*
 * Keeps the book's log as a chain of lines, each holding the hash of the line before it and a hash
 * over its own fields. Append reads the last line inside the caller's write transaction, numbers
 * the new line one past it, stamps time and actor, hashes it and inserts it. Read filters lines by
 * day range and ident in log order. Verify walks every line and reports gaps, broken links and
 * altered lines. Append and Verify both rely on HashOf, so both must hash the same fields in the
 * same order.
 */
#include "archive/BookLog.h"

#include "archive/Actor.h"
#include "archive/BookWrite.h"
#include "archive/WriteTransaction.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace archive {

namespace {

// lineOf reads these by position, so their order here must match the indexes used there.
constexpr char kColumns[] = "seq, at, actor, action, ident, subject, old_value, new_value, previous, hash";

LogLine lineOf(const QSqlQuery& q)
{
    LogLine line;
    line.seq = q.value(0).toLongLong();
    line.at = q.value(1).toString();
    line.actor = q.value(2).toString();
    line.action = q.value(3).toString();
    // A NULL ident leaves line.ident empty rather than 0, and HashOf then hashes an empty field
    // for it.
    if (!q.value(4).isNull())
        line.ident = static_cast<std::int32_t>(q.value(4).toLongLong());
    line.subject = q.value(5).toString();
    line.oldValue = q.value(6).toString();
    line.newValue = q.value(7).toString();
    line.previous = q.value(8).toString();
    line.hash = q.value(9).toString();
    return line;
}

// Qt binds a null string as NULL; the log's texts are never NULL.
QString text(const QString& value) { return value.isNull() ? QString::fromLatin1("") : value; }

} // namespace

QString BookLog::HashOf(const LogLine& line)
{
    // Each field with its length before it, so that no two different lines give one text.
    QByteArray text;
    // The hash itself is not among the fields. Adding, dropping or reordering fields makes Verify
    // report every stored line as changed. With the length prefix, "ab","c" gives "2:ab;1:c;"
    // while "a","bc" gives "1:a;2:bc;".
    for (const QString& field : {QString::number(line.seq), line.at, line.actor, line.action,
                                 line.ident ? QString::number(*line.ident) : QString(), line.subject, line.oldValue,
                                 line.newValue, line.previous}) {
        const QByteArray bytes = field.toUtf8();
        text += QByteArray::number(bytes.size()) + ':' + bytes + ';';
    }
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// Requiring a WriteTransaction means the read of the last line and the insert of the next happen
// in one transaction.
bool BookLog::Append(QSqlDatabase db, WriteTransaction&, LogLine line, QString* error)
{
    // On an empty log the query yields no row, so the first line keeps seq 1 and links to
    // FirstPrevious().
    line.seq = 1;
    line.previous = FirstPrevious();
    if (!BookWrite::Read(db, QStringLiteral("SELECT seq, hash FROM book_log ORDER BY seq DESC LIMIT 1"), {},
                         [&](const QSqlQuery& q) {
                             line.seq = q.value(0).toLongLong() + 1;
                             line.previous = q.value(1).toString();
                             return true;
                         },
                         error))
        return false;
    line.at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    line.actor = Actor::Current();
    // This runs only after seq, previous, at and actor are set, since all of them are hashed.
    line.hash = HashOf(line);
    return BookWrite::Exec(db,
                           {QStringLiteral("INSERT INTO book_log (seq, at, actor, action, ident, subject, old_value, "
                                           "new_value, previous, hash) VALUES (:seq, :at, :actor, :action, :ident, "
                                           ":subject, :old, :new, :previous, :hash)"),
                            {{":seq", line.seq},
                             {":at", line.at},
                             {":actor", text(line.actor)},
                             {":action", line.action},
                             {":ident", line.ident ? QVariant(*line.ident) : QVariant(QMetaType(QMetaType::Int))},
                             {":subject", text(line.subject)},
                             {":old", text(line.oldValue)},
                             {":new", text(line.newValue)},
                             {":previous", line.previous},
                             {":hash", line.hash}}},
                           error);
}

bool BookLog::Read(Archive& archive, QDate from, QDate to, std::optional<std::int32_t> ident,
                   std::vector<LogLine>* lines, QString* error)
{
    lines->clear();
    QString sql = QStringLiteral("SELECT %1 FROM book_log WHERE 1 = 1").arg(QLatin1String(kColumns));
    BookWrite::Bindings bindings;
    if (from.isValid()) {
        sql += QStringLiteral(" AND at >= :from");
        bindings.emplace_back(QStringLiteral(":from"), from.toString(Qt::ISODate));
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND at < :to");
        // The next day's ISO text is used as an exclusive bound, so every line stamped during `to`
        // itself is included. This works because "yyyy-MM-dd HH:mm:ss" sorts as text in time
        // order.
        bindings.emplace_back(QStringLiteral(":to"), to.addDays(1).toString(Qt::ISODate));
    }
    if (ident) {
        sql += QStringLiteral(" AND ident = :ident");
        bindings.emplace_back(QStringLiteral(":ident"), *ident);
    }
    sql += QStringLiteral(" ORDER BY seq");
    return BookWrite::Read(archive, sql, bindings, [&](const QSqlQuery& q) {
        lines->push_back(lineOf(q));
        return true;
    }, error);
}

bool BookLog::Verify(Archive& archive, QStringList* problems, QString* error)
{
    QString previous = FirstPrevious();
    qint64 expected = 1;
    return BookWrite::Read(archive, QStringLiteral("SELECT %1 FROM book_log ORDER BY seq").arg(QLatin1String(kColumns)), {},
                           [&](const QSqlQuery& q) {
                               const LogLine line = lineOf(q);
                               // Because of the else, a line after a gap is not also reported as a
                               // broken link.
                               if (line.seq != expected)
                                   *problems << QStringLiteral("Protokoll: Zeile %1 fehlt (nach Zeile %2 folgt %3).")
                                                    .arg(expected)
                                                    .arg(expected - 1)
                                                    .arg(line.seq);
                               else if (line.previous != previous)
                                   *problems << QStringLiteral("Protokoll: Zeile %1 passt nicht zur Zeile davor (sie "
                                                               "wurde geändert oder eine Zeile davor fehlt).")
                                                    .arg(line.seq);
                               // The hash is checked for every line, including one already
                               // reported above.
                               if (HashOf(line) != line.hash)
                                   *problems << QStringLiteral("Protokoll: Zeile %1 wurde nachträglich geändert.")
                                                    .arg(line.seq);
                               // The next line is checked against what this one was written
                               // with: a change here shows once, here.
                               previous = line.hash;
                               // Resyncing to the line just read means a single gap is reported
                               // once, not again for every later line.
                               expected = line.seq + 1;
                               return true;
                           },
                           error);
}

} // namespace archive
