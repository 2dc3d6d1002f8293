/*
 * Builds the period combo box both Auswertung windows use, one item each for day, week and month
 * in that order.
 */
#include "reportview/PeriodChoice.h"

#include "records/SummaryPeriod.h"

namespace reportview::PeriodChoice {

QComboBox* Make(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("periodChoice"));
    for (const records::SummaryPeriod period : {records::SummaryPeriod::Day, records::SummaryPeriod::Week, records::SummaryPeriod::Month})
        box->addItem(records::PeriodName(period), static_cast<int>(period));
    return box;
}

} // namespace reportview::PeriodChoice
