/*
 * Fills an archive with made-up key events for each terminal, in batches of up to 50000 through
 * the archive's store, and stops at the first refusal.
 */
#include "SyntheticArchive.h"

#include <QDateTime>

#include <vector>

bool BuildSyntheticArchive(archive::Archive& archive, long count, int idents, QString* error, QDate first)
{
    // The division truncates: for example, 100 rows over 3 terminals stores 33 each, 99 in all; a
    // count below idents stores nothing.
    const long perIdent = count / idents;
    const QDateTime epoch(first, QTime(8, 0));
    std::vector<archive::ArchiveRecord> batch;
    for (int ident = 1; ident <= idents; ++ident) {
        for (long i = 0; i < perIdent; ++i) {
            archive::ArchiveRecord r;
            r.ident = 10000000 + ident;
            r.code = 1 + static_cast<int>(i % 6);
            r.name = QStringLiteral("Taste %1").arg(r.code);
            // i/16 is the day and i%16 the half-hour slot: i = 17 falls on the second day at
            // 08:30.
            r.start = epoch.addDays(i / 16).addSecs(1800 * (i % 16)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            r.duration = 1800;
            r.readout = QStringLiteral("%1/%2_08-00-00.hld").arg(r.ident).arg(first.toString(Qt::ISODate));
            batch.push_back(std::move(r));
            // The last row also flushes a smaller final batch.
            if (batch.size() == 50000 || (ident == idents && i == perIdent - 1)) {
                archive::Archive::Stored stored;
                if (!archive.store(batch, &stored, error))
                    return false;
                batch.clear();
            }
        }
    }
    return true;
}
