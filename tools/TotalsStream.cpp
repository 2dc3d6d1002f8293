/*
 * Sums archive rows per ident, day and F-key as they stream in, and emits one line per used key
 * when the ident or the day changes. The caller must call finish after the last row, or the last
 * group is never written.
 */
#include "tools/TotalsStream.h"

#include "archive/PersonLabel.h"
#include "records/DataImage.h"
#include "records/ExportLines.h"


namespace hlctl {

TotalsStream::TotalsStream(const std::map<std::int32_t, QString>& names, Emit sink)
    : names_(names), emit_(std::move(sink))
{
}

bool TotalsStream::add(const archive::ArchiveRecord& r)
{
    // Codes outside 1..20 are not keys and add nothing.
    if (r.code < 1 || r.code > 20)
        return true;
    const QDate day = r.start.day;
    // A row of a new ident or day first emits the previous group; if the sink refuses a line, add
    // stops and returns false.
    if (any_ && (r.ident != ident_ || day != day_) && !finish())
        return false;
    if (!any_) {
        any_ = true;
        ident_ = r.ident;
        day_ = day;
        dayText_ = r.dayText();
    }
    // Code 3 lands in keys_[2] and is later labelled FKeyLabels(2).
    Total& total = keys_[static_cast<std::size_t>(r.code - 1)];
    total.used = true;
    total.name = r.name; // as it was last
    total.seconds += r.duration;
    total.open = total.open || r.open;
    return true;
}

bool TotalsStream::finish()
{
    if (!any_)
        return true;
    any_ = false;
    // prefixIdent_ starts at 0, so the empty check is what builds the prefix for a first ident of
    // 0; ident 42 gives "      42\t", then the person's label and a tab.
    if (prefix_.isEmpty() || prefixIdent_ != ident_) {
        prefix_ = QByteArray::number(ident_).rightJustified(8, ' ') + '\t' +
                  archive::PersonLabel::Of(names_, ident_).toUtf8() + '\t';
        prefixIdent_ = ident_;
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        Total& total = keys_[k];
        if (!total.used)
            continue;
        line_.resize(0);
        line_ += prefix_;
        line_ += dayText_;
        line_ += '\t';
        line_ += records::FKeyLabels(static_cast<int>(k)).toLatin1();
        line_ += '\t';
        QByteArray name = total.name.toUtf8(); // in the encoding of the person's name before it
        records::BlankControlBytes(&name);
        line_ += name;
        line_ += '\t';
        archive::AppendDuration(total.seconds, &line_);
        if (total.open)
            line_ += QByteArrayLiteral(" + ") + archive::kOpenText;
        line_ += '\n';
        // The total is cleared before the line is emitted, so the next group starts from zero
        // seconds.
        total = Total{};
        if (!emit_(line_))
            return false;
    }
    return true;
}

} // namespace hlctl
