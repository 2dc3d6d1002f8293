#pragma once
// The one-page setup report, computed from the image alone. Where each text goes depends on
// how wide the other texts are, so the caller passes the measure: font metrics for the
// screen and the printer, character counts for text output.
#include "setup/core/ReportCell.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace hlmini {

class SetupImage;

// Width and height of a text, trailing blanks included.
using TextMeasure = std::function<QSize(const QString&)>;

// All cells of the report in drawing order (row by row, left to right).
std::vector<ReportCell> LayoutSetupReport(const SetupImage& image, const TextMeasure& measure);

// The nine rows as plain text: every character one unit wide and one row high, each cell
// at its column, trailing blanks removed.
QStringList SetupReportLines(const SetupImage& image);

} // namespace hlmini
