#pragma once
// A correction of what a terminal recorded: a record of its own beside the rows, which stay
// as collected; the evaluation applies it (CorrectedRows). It names the period it changes by
// that key event's row (ident, start, key, seq), says why (required) and who made it when.
// An acknowledgement changes nothing: a day a check flags, looked at and found right.
// Taken back, it stays with the note of who took it back, when and why.
#include "archive/StoredStart.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace archive {

struct Correction {
    enum class Kind {
        End,         // a period without "Aus" ends at newEnd
        Add,         // a period from newStart to newEnd on key newCode that was not recorded
        Change,      // a period's start, end or key (each when given) set anew
        Remove,      // a period recorded by mistake taken out
        Acknowledge, // a flagged day looked at: it stays as it is
    };

    qint64 id = 0;
    std::int32_t ident = 0;
    Kind kind = Kind::Acknowledge;
    QDate day;           // the day it is about: the period's start day, an added period's, an acknowledged day
    StoredStart target;  // End, Change, Remove: the start of the period's row
    int targetCode = 0;  // its key
    int targetSeq = 0;   // its seq
    QDateTime newStart;  // Add, Change (null: unchanged); local time
    QDateTime newEnd;    // End, Add, Change (null: unchanged); local time
    int newCode = 0;     // Add, Change (0: unchanged): the key
    QString newName;     // the key's name as the rows last gave it
    QString reason;
    QString actor;       // Actor
    QString madeAt;      // "yyyy-MM-dd HH:mm:ss"
    QString withdrawnAt, withdrawnBy, withdrawnReason; // empty while it holds

    bool active() const { return withdrawnAt.isEmpty(); }
    bool changesRows() const { return kind != Kind::Acknowledge; }

    // The word hlctl takes for a kind ("end", "add", "change", "remove", "acknowledge").
    static QString Word(Kind kind);
    static bool FromWord(const QString& word, Kind* kind);
    // The kind as a list and the log say it ("Ende gesetzt" ...).
    static QString KindText(Kind kind);
    // What it changes, in a line: "F02 ab 13.11.2026 16:29: Ende 17:00".
    QString changeText() const;
};

} // namespace archive
