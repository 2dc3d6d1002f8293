#pragma once
// Page "Bestätigungsaufforderung" of the setup editor: whether the confirmation prompt is
// active, its duration, the smallest and largest intervals before the 1st and before each
// further prompt, the number of intervals before the switch to interruption, the prompt
// during an interruption and, while the prompt is off, the function-key time-out.
//
// Fields are checked against the ranges printed beside them (prompt duration 0...255, the
// intervals and the time-out 0...65000, the number of intervals 0...100), a largest
// interval must not lie below its smallest, and with the prompt off the time-out must not
// lie above the largest 1st interval, whose span is then stored against it. Greyed fields
// and values unchanged since the page was built always pass, so an image's own values (a
// new setup's largest 1st interval of 65044) never block OK.
#include "setup/core/SetupEditValues.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace hlmini {

class CEditBest : public QWidget {
    Q_OBJECT
public:
    // Edits the prompt settings of `values`; `values` must outlive the page.
    explicit CEditBest(SetupEditValues& values, QWidget* parent = nullptr);

    // save == false: values into the controls. save == true: controls into the values in
    // the order largest 1st, smallest 1st, prompt active, largest 2nd/3rd, smallest
    // 2nd/3rd, time-out, prompt duration, number of intervals, prompt during interruption;
    // false after a refusal.
    bool exchange(bool save);

    // Prompt active: the group and everything in it enabled, the time-out row greyed;
    // otherwise the reverse. The check box itself stays enabled.
    void UpdateControls();

private:
    bool checkRange(QLineEdit* edit, int value, int opened, int min, int max);
    bool checkLargest(QLineEdit* largestEdit, int largest, int smallest, int openedLargest, int openedSmallest);
    bool checkTimeout();

    SetupEditValues& values_;
    const SetupEditValues opened_;  // as the page was built: these values always pass
    QCheckBox* promptActive_;
    QGroupBox* group_;
    QCheckBox* duringInterruption_;
    QLineEdit* promptDuration_;
    QLineEdit* smallest1_;
    QLineEdit* largest1_;
    QLineEdit* smallest23_;
    QLineEdit* largest23_;
    QLineEdit* intervalCount_;
    QLineEdit* timeout_;
    std::vector<QWidget*> inGroup_;     // enabled with the prompt
    std::vector<QWidget*> timeoutRow_;  // enabled without it
};

} // namespace hlmini
