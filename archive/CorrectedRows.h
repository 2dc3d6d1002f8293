#pragma once
// The rows of one person as the evaluation counts them: the archive's rows as recorded, in
// their order (Archive::each), with the person's corrections applied and the rows of a
// closed month that came after its close held back. What comes out is in the same order:
//   End     the period's row with its duration up to the new end, and an "Aus" there
//   Add     a key row and an "Aus" at its end, made for the period
//   Change  the row with its new start, end or key; an "Aus" that ended it moves to the new
//           end, and an end made earlier without such an "Aus" gets one there
//   Remove  the row left out
// Every other row passes as it is; the rows in the database stay as the terminal recorded
// them. Made rows carry the readout "Korrektur Nr. N".
#include "archive/Archive.h"
#include "archive/ClosedMonth.h"
#include "archive/Correction.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace archive {

class CorrectedRows {
public:
    // `corrections` and `closes` (the months closed now, MonthCloses::Current) of the person;
    // rows made by a correction are handed on only when their start day lies in `from` to
    // `to` (null: no bound), as the archive hands on its rows.
    CorrectedRows(std::int32_t ident, const std::vector<Correction>& corrections, const std::vector<ClosedMonth>& closes,
                  QDate from, QDate to, Archive::RowVisitor out);

    // The next row of the person as stored, with its record id. False when `out` stopped.
    bool add(const ArchiveRecord& r, qint64 id);
    // Hands on what is left; call once after the last row.
    bool finish();
    // Rows of a closed month collected after its close, left out.
    int heldBack() const { return heldBack_; }

    // As Archive::each, the rows corrected. *heldBack (when given) counts the rows held back.
    static bool Each(Archive& archive, const ArchiveFilter& filter, const Archive::RowVisitor& visit, QString* error,
                     int* heldBack = nullptr);
    // As WorktimeBook::workOpenAt, with the person's corrections: whether a work period of
    // `ident` is open when `day` begins. A correction that ends, adds or takes out a key in
    // the two days before `day` decides; before them the rows as recorded do.
    static bool OpenAt(Archive& archive, std::int32_t ident, QDate day, bool* open, QString* error);

private:
    using Key = std::tuple<StoredStart, int, int>; // start, code, seq
    bool emitBefore(const StoredStart& start, bool inclusive);
    void queue(ArchiveRecord r);
    ArchiveRecord made(const Correction& c, int code, const QDateTime& at, std::uint32_t duration) const;
    bool inRange(QDate day) const;

    std::int32_t ident_;
    QDate from_, to_;
    Archive::RowVisitor out_;
    std::map<Key, const Correction*> byRow_;
    std::vector<Correction> corrections_;
    std::vector<ClosedMonth> closes_;
    std::multimap<StoredStart, ArchiveRecord> queued_;
    // After a changed end: the old end, where an "Aus" that follows at once moves to `aus`;
    // without one, `aus` is inserted when `insert` (the end was made earlier).
    struct MovedEnd {
        StoredStart oldEnd;
        ArchiveRecord aus;
        bool insert = false;
    };
    std::optional<MovedEnd> moveAus_;
    int heldBack_ = 0;
    bool stopped_ = false;
};

} // namespace archive
