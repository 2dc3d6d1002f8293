#pragma once
// How a person (an ident) is named in every list, table and sheet: by the name the archive
// holds for the ident, with or without the number beside it; the number alone where the
// ident has no name.
#include <QString>

#include <cstdint>
#include <map>

namespace archive {

class PersonLabel {
public:
    // The ident's name in `names` (Archive::names), or its number when it has none: "Anna
    // Müller", "1234".
    static QString Of(const std::map<std::int32_t, QString>& names, std::int32_t ident);
    // `name`, or the ident's number when the name is empty.
    static QString Name(const QString& name, std::int32_t ident);
    // "Anna Müller (1234)", or "1234" without a name: a person offered in a list.
    static QString WithIdent(const QString& name, std::int32_t ident);
    // "Anna Müller (Ident-Nummer 1234)", or "Ident-Nummer 1234" without a name: the person a
    // timesheet is about.
    static QString WithIdentNumber(const QString& name, std::int32_t ident);
    // "1234 Anna Müller", or "1234" without a name: a person's worksheet in every workbook
    // (the Auswertung's, the timesheet's). The ident first, so that two persons stay apart
    // where a long name is cut to a sheet name's 31 characters.
    static QString SheetName(const QString& name, std::int32_t ident);
};

} // namespace archive
