#pragma once
// The one-page setup report, computed from the image alone. Where each text goes depends on
// how wide the other texts are, so the caller passes the measure: font metrics for the
// screen and the printer, character counts for text output.
#include "base/TextCell.h"

#include <QStringList>

#include <vector>

namespace hlmini {

class SetupImage;

using base::TextMeasure;
using ReportCell = base::TextCell;

// All cells of the report in drawing order (row by row, left to right).
std::vector<ReportCell> LayoutSetupReport(const SetupImage& image, const TextMeasure& measure);

// The nine rows as plain text, laid out by character counts.
QStringList SetupReportLines(const SetupImage& image);

} // namespace hlmini
