#pragma once
// The idents a filter covers, in ident order, one at a time: the ones it asks for, else every
// ident of the archive, each found through the index after the one before (never all of them
// in memory). An ident stored as anything but a 32-bit integer stops the walk with an error
// that names a row holding it: passed over it would lose rows, found again it would never end.
#include "archive/Archive.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace archive {

class IdentWalk {
public:
    IdentWalk(const QSqlDatabase& db, const ArchiveFilter& filter);

    enum class Step { Ident, End, Failed };
    // The next ident into *ident; End when there is none; Failed with *error set.
    Step next(std::int32_t* ident, QString* error);
    // Every ident that is left, to `visit`. True after the last; false when `visit` returns
    // false (*error as it was) or the walk fails (*error set).
    bool each(const std::function<bool(std::int32_t ident)>& visit, QString* error);

private:
    QSqlDatabase db_;
    QSqlQuery first_, after_;
    bool prepared_ = false;
    std::set<std::int32_t> asked_;
    std::set<std::int32_t>::const_iterator nextAsked_;
    bool walkAll_ = true;
    std::optional<std::int32_t> last_;
};

} // namespace archive
