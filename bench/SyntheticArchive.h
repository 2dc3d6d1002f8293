#pragma once
// The archive the archive benchmarks measure: rows made up, stored through the archive's own
// insert as a collection stores them.
#include "archive/Archive.h"

#include <QDate>
#include <QString>

// `count` rows over `idents` terminals: per terminal a working day of 16 key events every 30
// minutes from 08:00, day after day from `first`; key names as a terminal has them.
// False with *error when the archive refuses a batch.
bool BuildSyntheticArchive(archive::Archive& archive, long count, int idents, QString* error,
                           QDate first = QDate(2020, 1, 1));
