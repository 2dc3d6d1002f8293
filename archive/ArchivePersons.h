#pragma once
// The persons of an archive as a list shows them: every ident with rows, its name, its first
// and last recorded day and its last collection. Each ident costs a few lookups in the index
// of ident and start (ArchiveSchema), however many rows it has.
#include "archive/Archive.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace archive {

struct PersonEntry {
    std::int32_t ident = 0;
    QString name;             // empty: none given
    QDate firstDay, lastDay;  // the days of its first and last row
    QDateTime lastCollection; // the read time of the readout its latest row came from; null
                              // when that readout's name does not tell it
    bool operator==(const PersonEntry&) const = default;
};

class ArchivePersons {
public:
    // In ident order. False with *error when the archive cannot be read; *persons is then
    // left as it was.
    static bool Read(Archive& archive, std::vector<PersonEntry>* persons, QString* error);

    // The read time a collected readout's file name ("1234/2026-12-07_16-30-00.hld", also
    // with "_2" after it) holds; null for any other name.
    static QDateTime ReadTimeOf(const QString& readout);
};

} // namespace archive
