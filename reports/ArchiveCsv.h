#pragma once
// The archive's summary as a CSV file, as hlctl archive summary --format csv writes it and
// hlminid's archive window saves it: the byte order mark, then per person with amounts in
// the filter's days a block: the heading line (one field, quoted where a name's semicolon
// would split it), then the person's table (SummaryCsv); an empty line between blocks.
#include "archive/Archive.h"
#include "archive/PersonSummary.h"
#include "records/SummaryPeriod.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace reports {

class ArchiveCsv {
public:
    // Takes the next bytes of the file; false stops the writing.
    using Sink = std::function<bool(const QByteArray& bytes)>;

    // Hands the file to `write` in pieces, a person's block at a time, as the persons are
    // read (what is held never grows with the archive). False when the archive cannot be
    // read (*error says why) or when `write` returned false (*error as it was).
    static bool Write(archive::Archive& archive, const archive::ArchiveFilter& filter,
                      const std::map<std::int32_t, QString>& names, records::SummaryPeriod period, const Sink& write,
                      QString* error);

    // One person's block; `first` false puts an empty line before it.
    static QByteArray Block(const QString& heading, const archive::PersonSummary& summary,
                            records::SummaryPeriod period, bool first);
};

} // namespace reports
