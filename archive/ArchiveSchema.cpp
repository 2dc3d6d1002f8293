#include "archive/ArchiveSchema.h"

#include "archive/ArchiveQueries.h"
#include "archive/WriteTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace archive {

namespace {

constexpr int kSchemaLock = 0x484C; // the advisory lock key of schema changes

bool exec(QSqlDatabase db, const QStringList& statements, QString* error)
{
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            *error = WriteTransaction::ErrorText(query.lastError().text());
            return false;
        }
    }
    return true;
}

QString serial(bool postgres)
{
    return postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

// The tables version 2 adds to version 1, and its version mark.
QStringList exportTables(bool postgres)
{
    return {QStringLiteral("CREATE TABLE export_files (id %1, path TEXT NOT NULL UNIQUE, length BIGINT)").arg(serial(postgres)),
            QStringLiteral("CREATE TABLE export_rows (file BIGINT NOT NULL REFERENCES export_files (id), "
                           "record BIGINT NOT NULL REFERENCES records (id), PRIMARY KEY (file, record))"),
            QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO schema_version (version) VALUES (2)")};
}

QStringList create(bool postgres)
{
    return QStringList{QStringLiteral("CREATE TABLE records (id %1, ident INTEGER NOT NULL, kind TEXT NOT NULL, "
                                      "start TEXT NOT NULL, code INTEGER NOT NULL, seq INTEGER NOT NULL, "
                                      "name TEXT NOT NULL, duration INTEGER NOT NULL, readout TEXT NOT NULL, "
                                      "open INTEGER NOT NULL DEFAULT 0, UNIQUE (ident, kind, start, code, seq))")
                           .arg(serial(postgres))} +
           exportTables(postgres);
}

// Version 1 to 2: records gain open (none was, as far as version 1 knew); the export notes
// move to export_files and export_rows, each file named by its path alone ("HOST:" cut off;
// a host name has no ":"), the notes of one path under several host names merged.
QStringList migrateFrom1(bool postgres)
{
    const QString path = postgres ? QStringLiteral("substr(file, strpos(file, ':') + 1)")
                                  : QStringLiteral("substr(file, instr(file, ':') + 1)");
    return QStringList{QStringLiteral("ALTER TABLE records ADD COLUMN open INTEGER NOT NULL DEFAULT 0")} +
           exportTables(postgres) +
           QStringList{QStringLiteral("INSERT INTO export_files (path) SELECT DISTINCT %1 FROM exported").arg(path),
                       QStringLiteral("INSERT INTO export_rows (file, record) SELECT DISTINCT f.id, e.record "
                                      "FROM exported e JOIN export_files f ON f.path = %1")
                           .arg(QString(path).replace(QLatin1String("file"), QLatin1String("e.file"))),
                       QStringLiteral("DROP TABLE exported")};
}

// Version 3: persons, the name each ident is shown with (an ident without one shows its number).
QStringList personsStep(bool)
{
    return {QStringLiteral("CREATE TABLE persons (ident INTEGER PRIMARY KEY, name TEXT NOT NULL)"),
            QStringLiteral("UPDATE schema_version SET version = 3")};
}

// Version 4: indexes for the queries (ArchiveQueries): a listing in ident and start order, a
// period of one ident, and the open rows of a terminal.
QStringList indexStep(bool)
{
    return {QStringLiteral("CREATE INDEX records_ident_start ON records (ident, start, id)"),
            QStringLiteral("CREATE INDEX records_open ON records (ident) WHERE open = 1"),
            QStringLiteral("UPDATE schema_version SET version = 4")};
}

// Version 5: an export looks only at what is new to its file: mark, the highest record id
// its last export looked at (NULL: none yet, all of the archive is looked at once), and
// export_waiting, the rows it passed over then because they were still open.
QStringList exportMarkStep(bool)
{
    return {QStringLiteral("ALTER TABLE export_files ADD COLUMN mark BIGINT"),
            QStringLiteral("CREATE TABLE export_waiting (file BIGINT NOT NULL REFERENCES export_files (id), "
                           "record BIGINT NOT NULL REFERENCES records (id), PRIMARY KEY (file, record))"),
            QStringLiteral("UPDATE schema_version SET version = 5")};
}

// Version 6: what working time is measured against. Days are "yyyy-MM-dd", durations seconds.
//   work_plans        (ident, valid_from, mo..su): a person's target per weekday from a day on,
//                     until the next plan of the ident
//   settings          (name, value): "land" (the Bundesland's code), "office" (the office's name);
//                     later without a new version also "region" and "eve" (WorktimeBook)
//   company_holidays  (day, name): days the office is closed, target 0
//   absences          (ident, day, kind): "Urlaub" or "Krank": credits what of the day's target was not worked
//   opening_balances  (ident, day, seconds): the overtime balance at the start of that day
//   readouts          (readout, ident, read_at, first_day, last_day, entries, day_records, full):
//                     what each collected readout held, for the checks of gaps and a full memory
QStringList worktimeStep(bool)
{
    return {QStringLiteral("CREATE TABLE work_plans (ident INTEGER NOT NULL, valid_from TEXT NOT NULL, "
                           "mo INTEGER NOT NULL, tu INTEGER NOT NULL, we INTEGER NOT NULL, th INTEGER NOT NULL, "
                           "fr INTEGER NOT NULL, sa INTEGER NOT NULL, su INTEGER NOT NULL, PRIMARY KEY (ident, valid_from))"),
            QStringLiteral("CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE company_holidays (day TEXT PRIMARY KEY, name TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE absences (ident INTEGER NOT NULL, day TEXT NOT NULL, kind TEXT NOT NULL, "
                           "PRIMARY KEY (ident, day))"),
            QStringLiteral("CREATE TABLE opening_balances (ident INTEGER PRIMARY KEY, day TEXT NOT NULL, "
                           "seconds BIGINT NOT NULL)"),
            QStringLiteral("CREATE TABLE readouts (readout TEXT PRIMARY KEY, ident INTEGER NOT NULL, "
                           "read_at TEXT NOT NULL, first_day TEXT, last_day TEXT, entries INTEGER NOT NULL, "
                           "day_records INTEGER NOT NULL, full_memory INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX readouts_ident ON readouts (ident, read_at)"),
            QStringLiteral("UPDATE schema_version SET version = 6")};
}

// Version 7: the book's trail and the months handed to payroll (BookLog, Corrections,
// MonthCloses):
//   book_log        one line per change of the book, each with the hash of the line before it
//   corrections     a change of the rows the evaluation applies (or a day acknowledged), with
//                   its reason and who made it; taken back by a note of its own, never deleted
//   month_closes    a person's month as it was closed: its Saldo, the hash of its rows, the
//                   highest record id at the close, the kept timesheet; reopened by a note
//   closed_days     the closed month's figures per day
QStringList bookStep(bool postgres)
{
    return {QStringLiteral("CREATE TABLE book_log (seq %1, at TEXT NOT NULL, actor TEXT NOT NULL, action TEXT NOT NULL, "
                           "ident INTEGER, subject TEXT NOT NULL, old_value TEXT NOT NULL, new_value TEXT NOT NULL, "
                           "previous TEXT NOT NULL, hash TEXT NOT NULL)")
                .arg(serial(postgres)),
            QStringLiteral("CREATE TABLE corrections (id %1, ident INTEGER NOT NULL, kind TEXT NOT NULL, day TEXT NOT NULL, "
                           "target TEXT, target_code INTEGER, target_seq INTEGER, new_start TEXT, new_end TEXT, "
                           "new_code INTEGER, new_name TEXT, reason TEXT NOT NULL, actor TEXT NOT NULL, made_at TEXT NOT NULL, "
                           "withdrawn_at TEXT, withdrawn_by TEXT, withdrawn_reason TEXT)")
                .arg(serial(postgres)),
            QStringLiteral("CREATE INDEX corrections_ident_day ON corrections (ident, day)"),
            QStringLiteral("CREATE TABLE month_closes (id %1, ident INTEGER NOT NULL, month TEXT NOT NULL, "
                           "version INTEGER NOT NULL, closed_at TEXT NOT NULL, closed_by TEXT NOT NULL, "
                           "balance BIGINT NOT NULL, rows_hash TEXT NOT NULL, last_record BIGINT NOT NULL, "
                           "pdf TEXT NOT NULL, pdf_hash TEXT NOT NULL, reopened_at TEXT, reopened_by TEXT, "
                           "reopen_reason TEXT, UNIQUE (ident, month, version))")
                .arg(serial(postgres)),
            QStringLiteral("CREATE TABLE closed_days (close_id BIGINT NOT NULL REFERENCES month_closes (id), "
                           "day TEXT NOT NULL, worked BIGINT NOT NULL, target BIGINT NOT NULL, credited BIGINT NOT NULL, "
                           "difference BIGINT NOT NULL, PRIMARY KEY (close_id, day))"),
            QStringLiteral("UPDATE schema_version SET version = 7")};
}

// Version 8: what payroll needs beyond the figures (PayrollSettings, Payouts):
//   payroll_persons  a person's personnel number and cost centre in the payroll program
//   payouts          overtime paid out: hours taken out of a person's balance in a month,
//                    with the reason, who and when
// The office's numbers and the wage type of each hour bucket are settings (settings).
QStringList payrollStep(bool postgres)
{
    return {QStringLiteral("CREATE TABLE payroll_persons (ident INTEGER PRIMARY KEY, personnel_number TEXT NOT NULL, "
                           "cost_centre TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE payouts (id %1, ident INTEGER NOT NULL, month TEXT NOT NULL, "
                           "seconds BIGINT NOT NULL, reason TEXT NOT NULL, actor TEXT NOT NULL, made_at TEXT NOT NULL)")
                .arg(serial(postgres)),
            QStringLiteral("CREATE INDEX payouts_ident_month ON payouts (ident, month)"),
            QStringLiteral("UPDATE schema_version SET version = 8")};
}

// Version 9: the balances the evaluation keeps (BalanceCheckpoints):
//   balance_checkpoints    (ident, month "yyyy-MM", balance): a person's Saldo at the month's end,
//                          seconds; dropped from a month on by every change that could move it
//   checkpoint_generation  (generation): one row, raised by every such change
QStringList checkpointStep(bool)
{
    return {QStringLiteral("CREATE TABLE balance_checkpoints (ident INTEGER NOT NULL, month TEXT NOT NULL, "
                           "balance BIGINT NOT NULL, PRIMARY KEY (ident, month))"),
            QStringLiteral("CREATE TABLE checkpoint_generation (generation BIGINT NOT NULL)"),
            QStringLiteral("INSERT INTO checkpoint_generation (generation) VALUES (0)"),
            QStringLiteral("UPDATE schema_version SET version = 9")};
}

// The steps from each version to the next, from version 2 on: the step at index i makes
// version i + 3.
using Step = QStringList (*)(bool postgres);
constexpr Step kSteps[] = {personsStep, indexStep, exportMarkStep, worktimeStep, bookStep, payrollStep, checkpointStep};
static_assert(std::size(kSteps) == ArchiveSchema::kVersion - 2);

// The tables of each version (index: the version), as the steps above make them.
QStringList tablesOf(int version)
{
    if (version <= 0)
        return {};
    if (version == 1)
        return {QStringLiteral("records"), QStringLiteral("exported")};
    QStringList tables{QStringLiteral("records"), QStringLiteral("export_files"), QStringLiteral("export_rows"),
                       QStringLiteral("schema_version")};
    if (version >= 3)
        tables << QStringLiteral("persons");
    if (version >= 5)
        tables << QStringLiteral("export_waiting");
    if (version >= 6)
        tables << QStringLiteral("work_plans") << QStringLiteral("settings") << QStringLiteral("company_holidays")
               << QStringLiteral("absences") << QStringLiteral("opening_balances") << QStringLiteral("readouts");
    if (version >= 7)
        tables << QStringLiteral("book_log") << QStringLiteral("corrections") << QStringLiteral("month_closes")
               << QStringLiteral("closed_days");
    if (version >= 8)
        tables << QStringLiteral("payroll_persons") << QStringLiteral("payouts");
    if (version >= 9)
        tables << QStringLiteral("balance_checkpoints") << QStringLiteral("checkpoint_generation");
    return tables;
}

// The indexes of version 4, 6, 7 and 8, and the partial index of the rows whose start has not the
// form of one (a change made outside the programs), which lets a reader of some days find
// such a row without reading all of an ident's: only the queries' speed depends on them, so
// one that is missing is made again.
QStringList indexes()
{
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS records_ident_start ON records (ident, start, id)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS records_odd_start ON records (ident) WHERE %1")
                .arg(ArchiveQueries::OddStart()),
            QStringLiteral("CREATE INDEX IF NOT EXISTS records_open ON records (ident) WHERE open = 1"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS readouts_ident ON readouts (ident, read_at)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS corrections_ident_day ON corrections (ident, day)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS payouts_ident_month ON payouts (ident, month)")};
}

QString damagedText(bool postgres, const QString& what)
{
    return QStringLiteral("Archiv: Das Archiv ist beschädigt: %1. So kann es weder gelesen noch ergänzt werden; es "
                          "bleibt unverändert. Abhilfe: eine Sicherung %2 zurückspielen.")
        .arg(what, postgres ? QStringLiteral("der Datenbank") : QStringLiteral("der Archivdatei"));
}

// Whether the tables of `db` are those of `version`: none missing, none of a later version
// there already (a migration would stop on it). False with *error saying which.
bool tablesMatch(QSqlDatabase db, bool postgres, int version, QString* error)
{
    QStringList present = db.tables(QSql::Tables);
    for (QString& table : present)
        table = table.toLower();
    QStringList missing, surplus;
    // An archive without records and schema_version is empty, or one that lost both.
    const bool lost = version == 0 && std::any_of(present.begin(), present.end(), [](const QString& table) {
        return tablesOf(ArchiveSchema::kVersion).contains(table);
    });
    for (const QString& table : tablesOf(lost ? ArchiveSchema::kVersion : version))
        if (!present.contains(table))
            missing << table;
    for (const QString& table : tablesOf(ArchiveSchema::kVersion))
        if (!lost && !tablesOf(version).contains(table) && present.contains(table) &&
            table != QLatin1String("schema_version"))
            surplus << table;
    if (missing.isEmpty() && surplus.isEmpty())
        return true;
    *error = damagedText(postgres, lost ? QStringLiteral("ihm fehlt die Tabelle %1").arg(missing.join(QStringLiteral(", ")))
                                   : !missing.isEmpty()
                                       ? QStringLiteral("es hat die Version %1, aber ihm fehlt die Tabelle %2")
                                             .arg(version)
                                             .arg(missing.join(QStringLiteral(", ")))
                                       : QStringLiteral("es hat die Version %1, aber schon die Tabelle %2 einer "
                                                        "späteren Version")
                                             .arg(version)
                                             .arg(surplus.join(QStringLiteral(", "))));
    return false;
}

// Whether every index of the current version is there; PostgreSQL and SQLite name them in
// their catalogues.
bool indexesPresent(QSqlDatabase db, bool postgres)
{
    QSqlQuery query(db);
    if (!query.exec(postgres ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
        return false;
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names.contains(QLatin1String("records_ident_start")) && names.contains(QLatin1String("records_open")) &&
           names.contains(QLatin1String("readouts_ident")) && names.contains(QLatin1String("records_odd_start")) &&
           names.contains(QLatin1String("corrections_ident_day"));
}

} // namespace

int ArchiveSchema::Version(QSqlDatabase db, QString* error)
{
    const QStringList tables = db.tables(QSql::Tables);
    if (db.lastError().isValid()) {
        *error = WriteTransaction::ErrorText(db.lastError().text());
        return -1;
    }
    if (!tables.contains(QLatin1String("schema_version")))
        return tables.contains(QLatin1String("records")) ? 1 : 0;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next()) {
        *error = WriteTransaction::ErrorText(query.lastError().text());
        return -1;
    }
    bool number = false;
    const int version = query.value(0).toInt(&number);
    if (!number || version < 2) {
        *error = damagedText(db.driverName() == QLatin1String("QPSQL"),
                             QStringLiteral("die Tabelle schema_version nennt keine Version"));
        return -1;
    }
    return version;
}

bool ArchiveSchema::Prepare(QSqlDatabase db, bool postgres, QString* error)
{
    // Looked at first without writing, so that an archive of this version opens read-only.
    int version = Version(db, error);
    if (version < 0)
        return false;
    if (version == kVersion) {
        if (!tablesMatch(db, postgres, version, error))
            return false;
        if (indexesPresent(db, postgres))
            return true;
        // Made again when it can be written; read-only, the queries work without them, slower.
        WriteTransaction transaction(db, postgres);
        QString ignored;
        if (transaction.started(&ignored) && transaction.lockKey(kSchemaLock, QStringLiteral("schema"), &ignored) &&
            exec(db, indexes(), &ignored))
            transaction.commit(&ignored);
        return true;
    }
    WriteTransaction transaction(db, postgres);
    if (!transaction.started(error) || !transaction.lockKey(kSchemaLock, QStringLiteral("schema"), error))
        return false;
    version = Version(db, error); // another program may have done it meanwhile
    if (version < 0)
        return false;
    if (version > kVersion) {
        *error = QStringLiteral("Archiv: Das Archiv hat die Version %1; dieses Programm kennt nur die Versionen bis %2 "
                                "und lässt es unverändert. Bitte eine neuere Version des Programms verwenden.")
                     .arg(version)
                     .arg(kVersion);
        return false;
    }
    if (version == kVersion)
        return transaction.commit(error);
    if (!tablesMatch(db, postgres, version, error))
        return false;
    QStringList steps = version == 0 ? create(postgres) : version == 1 ? migrateFrom1(postgres) : QStringList();
    for (int next = std::max(version, 2) + 1; next <= kVersion; ++next)
        steps += kSteps[next - 3](postgres);
    return exec(db, steps + indexes(), error) && transaction.commit(error);
}

} // namespace archive
