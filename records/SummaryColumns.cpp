/*
 * Chooses a readout's key columns and state columns from the image and its summary, and holds the
 * rounding note.
 */
#include "records/SummaryColumns.h"

#include "records/DataImage.h"
#include "records/TimeSummary.h"

namespace records {

std::vector<KeyColumn> KeyColumnsOf(const DataImage& image, const TimeSummary& summary)
{
    std::vector<KeyColumn> keys;
    for (int code = 1; code <= 20; ++code) {
        // With keyCount 4 and time on F7, the columns are F1 to F4 and then F7.
        if (code <= image.keyCount() || summary.totals().keySeconds[static_cast<std::size_t>(code - 1)] != 0)
            keys.push_back({code, image.GetFTastName(code - 1)});
    }
    return keys;
}

StateColumns StateColumnsOf(const DataImage& image)
{
    return image.eventRecording() ? StateColumns::Shown : StateColumns::Left;
}

const QString& RoundingNoteText()
{
    // Built once; the returned reference stays valid.
    static const QString text = QStringLiteral("Summen der gerundeten Werte");
    return text;
}

} // namespace records
