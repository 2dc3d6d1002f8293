/*
 * Builds the period combo box used to choose a summary period.
 */
#include "readout/ui/PeriodChoice.h"

#include "readout/core/SummaryPeriod.h"

namespace hlminid::PeriodChoice {

QComboBox* Make(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("periodChoice"));
    // Each item's data is the period as an int, so callers can map a selection back to a period
    // and a period back to an index.
    for (const SummaryPeriod period : {SummaryPeriod::Day, SummaryPeriod::Week, SummaryPeriod::Month})
        box->addItem(PeriodName(period), static_cast<int>(period));
    return box;
}

} // namespace hlminid::PeriodChoice
