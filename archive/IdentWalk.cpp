/*
 * Hands out the idents a filter covers, one per call of next. An ident or a list in the filter
 * becomes a sorted set that next steps through. With neither, next asks the database for the
 * smallest ident, then each time for the first after the one it returned last, with two queries
 * prepared on first use and kept. each calls next until End, Failed or its visitor stops. A stored
 * ident that is not an integer within 32 bits fails the walk.
 */
#include "archive/IdentWalk.h"

#include "archive/ArchiveQueries.h"
#include "archive/RowCursor.h"
#include "archive/StoredRow.h"
#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QVariant>

#include <limits>

namespace archive {

namespace {

// The ident `found` as a number; false, with *error naming a row that holds it, when it is
// none an ident can be.
bool identOf(const QSqlDatabase& db, const QVariant& found, std::int32_t* ident, QString* error)
{
    QByteArray bytes;
    const StoredValue value = StoredRow::ValueOf(found, &bytes);
    // Only an integer within the int32 range is taken; 2147483648, or the same number stored as
    // text, fails.
    if (value.type == StoredValue::Type::Integer && value.integer >= std::numeric_limits<std::int32_t>::min() &&
        value.integer <= std::numeric_limits<std::int32_t>::max()) {
        *ident = static_cast<std::int32_t>(value.integer);
        return true;
    }
    // The row is looked up only for the error text; if this query fails, id stays empty and
    // toLongLong gives 0.
    QSqlQuery row(db);
    row.prepare(QStringLiteral("SELECT MIN(id) FROM records WHERE ident = :ident"));
    row.bindValue(QStringLiteral(":ident"), found);
    const QString id = row.exec() && row.next() ? row.value(0).toString() : QString();
    *error = RowCursor::DamagedText(id.toLongLong(), QStringLiteral("Spalte ident"));
    return false;
}

} // namespace

IdentWalk::IdentWalk(const QSqlDatabase& db, const ArchiveFilter& filter)
    : db_(db), first_(db), after_(db), asked_(filter.idents.begin(), filter.idents.end())
{
    if (filter.ident) {
        // One ident besides a list: the list must hold it.
        const bool covered = asked_.empty() || asked_.count(*filter.ident);
        asked_.clear();
        if (covered)
            asked_.insert(*filter.ident);
        walkAll_ = false;
    } else {
        walkAll_ = asked_.empty();
    }
    // Set after asked_ is final, as clear and insert would leave an earlier iterator invalid.
    nextAsked_ = asked_.begin();
}

bool IdentWalk::each(const std::function<bool(std::int32_t ident)>& visit, QString* error)
{
    for (;;) {
        std::int32_t ident = 0;
        const Step step = next(&ident, error);
        // Returns true only at End; Failed returns false with *error set by next.
        if (step != Step::Ident)
            return step == Step::End;
        if (!visit(ident))
            return false;
    }
}

IdentWalk::Step IdentWalk::next(std::int32_t* ident, QString* error)
{
    if (!walkAll_) {
        if (nextAsked_ == asked_.end())
            return Step::End;
        *ident = *nextAsked_++;
        return Step::Ident;
    }
    if (!prepared_) {
        first_.setForwardOnly(true);
        after_.setForwardOnly(true);
        if (!first_.prepare(ArchiveQueries::FirstIdent()) || !after_.prepare(ArchiveQueries::FirstIdentAfter())) {
            *error = WriteTransaction::ErrorText(first_.lastError().isValid() ? first_.lastError().text()
                                                                              : after_.lastError().text());
            return Step::Failed;
        }
        prepared_ = true;
    }
    // The first call runs first_; every later call runs after_ with the ident returned last.
    QSqlQuery& q = last_ ? after_ : first_;
    if (last_)
        after_.bindValue(QStringLiteral(":after"), *last_);
    // The query must always give one row: running out of idents shows as a null value in it, and
    // no row at all is a failure.
    if (!q.exec() || !q.next()) {
        *error = WriteTransaction::ErrorText(q.lastError().text());
        return Step::Failed;
    }
    const QVariant found = q.value(0);
    // Releases the result so that the same prepared query can be bound and run again on the next
    // call.
    q.finish();
    if (found.isNull())
        return Step::End;
    if (!identOf(db_, found, ident, error))
        return Step::Failed;
    // Set only after identOf has accepted the value, so that a failure never advances the walk.
    last_ = *ident;
    return Step::Ident;
}

} // namespace archive
