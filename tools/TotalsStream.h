#pragma once
// The totals of hlctl archive totals taken as the rows stream by: rows come in the archive's
// order (ident, then start), so all rows of one ident and day are neighbours (a day total
// "yyyy-MM-dd" sorts just before that day's events); their sums per key are written out when
// the next ident or day begins. Holds one day's 20 sums, whatever the archive holds.
#include "archive/ArchiveRecord.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace hlctl {

class TotalsStream {
public:
    // `sink` gets each finished line ("ident\tname\tday\tkey\tkey name\tduration[ + offen]\n").
    using Emit = std::function<bool(const QByteArray& line)>;
    TotalsStream(const std::map<std::int32_t, QString>& names, Emit sink);

    // Adds a row; states count nothing. False when a line could not be emitted.
    bool add(const archive::ArchiveRecord& r);
    // Writes the last day's lines.
    bool finish();

private:
    struct Total {
        QString name;
        std::uint64_t seconds = 0;
        bool used = false;
        bool open = false;
    };
    const std::map<std::int32_t, QString>& names_;
    Emit emit_;
    bool any_ = false;
    std::int32_t ident_ = 0;
    QDate day_;
    QByteArray dayText_;
    std::array<Total, 20> keys_{};
    // The start of the lines of one ident ("ident\tname\t"), made when the ident is new.
    QByteArray prefix_;
    std::int32_t prefixIdent_ = 0;
    QByteArray line_; // the line being written, its buffer kept from line to line
};

} // namespace hlctl
