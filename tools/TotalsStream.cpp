#include "tools/TotalsStream.h"

#include "readout/core/DataImage.h"
#include "readout/core/ExportLines.h"
#include "terminal/Cp1252.h"

#include <string>

namespace hlctl {

TotalsStream::TotalsStream(const std::map<std::int32_t, QString>& names, Emit sink)
    : names_(names), emit_(std::move(sink))
{
}

bool TotalsStream::add(const archive::ArchiveRecord& r)
{
    if (r.code < 1 || r.code > 20)
        return true;
    const QString day = r.start.left(10);
    if (any_ && (r.ident != ident_ || day != day_) && !finish())
        return false;
    if (!any_) {
        any_ = true;
        ident_ = r.ident;
        day_ = day;
        dayText_ = r.dayText();
    }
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
    const auto named = names_.find(ident_);
    const QByteArray label = named != names_.end() ? named->second.toUtf8() : QByteArray::number(ident_);
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        Total& total = keys_[k];
        if (!total.used)
            continue;
        std::string name;
        terminal::ToCp1252(total.name, &name);
        const QByteArray line = QByteArray::number(ident_).rightJustified(8, ' ') + '\t' + label + '\t' + dayText_ +
                                '\t' + hlminid::FKeyLabels(static_cast<int>(k)).toLatin1() + '\t' +
                                QByteArray::fromStdString(name) + '\t' +
                                hlminid::DataImage::FormatDuration(total.seconds).toLatin1() +
                                (total.open ? QByteArray(" + ") + archive::kOpenText : QByteArray()) + '\n';
        total = Total{};
        if (!emit_(line))
            return false;
    }
    return true;
}

} // namespace hlctl
