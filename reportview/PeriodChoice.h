#pragma once
// The choice of Tag, Woche or Monat that both Auswertung windows offer: a combo box named
// "periodChoice" whose items carry their SummaryPeriod as data.
#include <QComboBox>

namespace reportview::PeriodChoice {

QComboBox* Make(QWidget* parent);

} // namespace reportview::PeriodChoice
